// Ctrl-C and termination requests: noted by a signal handler and acted on by
// the command at the next block, so that it can clean up what it started.
#pragma once

void installInterruptionHandlers();
// A reader of the report that goes away (a closed pipe) stops the command
// as an interruption does, rather than killing it with its work half done.
void stopOnBrokenPipe();
// The signal that asked the program to stop, or 0.
int interruptionSignal();

// The handler each system's part installs: notes the first request.
extern "C" void noteInterruption(int signal);
