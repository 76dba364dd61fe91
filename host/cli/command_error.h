// A failure that ends a command: the message for the user and the exit
// status of ambivell-host, one per kind of failure, so scripts can tell a bad
// command line from a bad file or a bad plug-in.
#pragma once

#include <stdexcept>
#include <string>

enum ExitStatus : int {
    kExitOk = 0,
    kExitFailed = 1,        // reading or writing failed part way; nothing was replaced
    kExitUsage = 2,         // bad command line: unknown option, missing argument, value out of range
    kExitPlugin = 3,        // the plug-in cannot be loaded or is no stereo effect of a format we load
    kExitInput = 4,         // an input file is missing, unreadable, no audio or not stereo
    kExitOutput = 5,        // an output cannot be written (folder, type, same file as the input)
    kExitInterrupted = 128  // plus the signal number: 130 for Ctrl-C, 143 for SIGTERM
};

class CommandError : public std::runtime_error {
public:
    CommandError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};
