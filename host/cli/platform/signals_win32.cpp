#include <csignal>
#include <utility>

#include "host/cli/platform/signals.h"

void installInterruptionHandlers() {
    std::signal(SIGINT, noteInterruption);
    std::signal(SIGTERM, noteInterruption);
}

// Windows has no broken-pipe signal: a failed write reports itself.
void stopOnBrokenPipe() {}

// Windows sends no signals to threads: Ctrl-C runs its handler on a thread
// of the system's own.
std::thread startQuietThread(std::function<void()> body) { return std::thread(std::move(body)); }
