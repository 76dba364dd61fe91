/*
 * Starts a thread with all blockable signals blocked, relying on a new thread inheriting its
 * creator's mask; the creator's own mask is then restored.
 */
#include <signal.h>

#include <utility>

#include "quiet_thread.h"

std::thread startQuietThread(std::function<void()> body) {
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
}
