// Ctrl-C and termination requests: noted by a signal handler and acted on by
// the command at the next block, so that it can clean up what it started.
#pragma once

#include <functional>
#include <thread>

void installInterruptionHandlers();
// A reader of the report that goes away (a closed pipe) stops the command
// as an interruption does, rather than killing it with its work half done.
void stopOnBrokenPipe();
// The signal that asked the program to stop, or 0.
int interruptionSignal();

// The handler each system's part installs: notes the first request.
extern "C" void noteInterruption(int signal);

// Starts a thread that receives no signals, so that a signal for the
// program goes to the thread that handles it.
std::thread startQuietThread(std::function<void()> body);
