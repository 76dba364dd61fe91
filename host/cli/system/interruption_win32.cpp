#include <csignal>

#include "interruption.h"

void installInterruptionHandlers() {
    std::signal(SIGINT, noteInterruption);
    std::signal(SIGTERM, noteInterruption);
}

// Windows has no broken-pipe signal: a failed write reports itself.
void stopOnBrokenPipe() {}
