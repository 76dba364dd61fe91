// A picture that cannot be encoded or written. The message names the
// picture; whoever draws it decides what the failure means to its user.
#pragma once

#include <stdexcept>
#include <string>

class PictureError : public std::runtime_error {
public:
    explicit PictureError(const std::string& message) : std::runtime_error(message) {}
};
