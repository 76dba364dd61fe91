// Starts a thread that receives no signals, so that a signal for the
// program goes to the thread that handles it.
#pragma once

#include <thread>
#include <utility>

#if !defined(_WIN32)
#include <signal.h>
#endif

template <typename Body>
std::thread startQuietThread(Body body) {
#if defined(_WIN32)
    return std::thread(std::move(body));
#else
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    std::thread thread;
    try {
        thread = std::thread(std::move(body));
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);  // the caller keeps its signals
        throw;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return thread;
#endif
}
