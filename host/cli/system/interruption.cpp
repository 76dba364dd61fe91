#include "interruption.h"

#include <atomic>
#include <csignal>

#if !defined(_WIN32)
#include <cstring>
#endif

namespace {

// Atomic, not only volatile: the workers of a batch read it on threads of
// their own.
std::atomic<int> requested{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

// The first request counts.
extern "C" void noteInterruption(int signal) {
    int none = 0;
    requested.compare_exchange_strong(none, signal);
}

}  // namespace

void installInterruptionHandlers() {
#if defined(_WIN32)
    std::signal(SIGINT, noteInterruption);
    std::signal(SIGTERM, noteInterruption);
#else
    // No SA_RESTART: a read blocked on a pipe returns, and the command stops.
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = noteInterruption;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
#endif
}

void stopOnBrokenPipe() {
#if !defined(_WIN32)
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = noteInterruption;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
#endif
}

int interruptionSignal() { return requested.load(); }
