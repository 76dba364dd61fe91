#include <signal.h>

#include <cstring>
#include <utility>

#include "host/cli/platform/signals.h"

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
