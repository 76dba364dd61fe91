#include "interruption.h"

#include <csignal>

#if !defined(_WIN32)
#include <cstring>
#endif

namespace {

volatile std::sig_atomic_t requested = 0;

extern "C" void noteInterruption(int signal) { requested = signal; }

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

int interruptionSignal() { return requested; }
