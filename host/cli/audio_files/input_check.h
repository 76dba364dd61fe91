// The first look at an input path, so that a missing file or a folder gets a
// plain message before any library tries to open it.
#pragma once

#include <string>

// Throws CommandError (input) unless path names a readable file (or a pipe).
void checkInputFile(const std::string& path);
