// Ctrl-C and termination requests: noted by a signal handler and acted on by
// the command at the next block, so that it can clean up what it started.
#pragma once

void installInterruptionHandlers();
// The signal that asked the program to stop, or 0.
int interruptionSignal();
