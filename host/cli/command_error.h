// A failure that ends a command: the message for the user and the exit status.
#pragma once

#include <stdexcept>
#include <string>

#include "exit_status.h"

class CommandError : public std::runtime_error {
public:
    CommandError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};
