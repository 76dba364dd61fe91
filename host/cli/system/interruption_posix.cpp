#include <signal.h>

#include <cstring>

#include "interruption.h"

namespace {

void handle(int signal) {
    // No SA_RESTART: a read blocked on a pipe returns, and the command stops.
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = noteInterruption;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

}  // namespace

void installInterruptionHandlers() {
    handle(SIGINT);
    handle(SIGTERM);
    handle(SIGHUP);
}

void stopOnBrokenPipe() { handle(SIGPIPE); }
