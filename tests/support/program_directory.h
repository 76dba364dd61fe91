// Where the running test program lives: the build puts the plug-ins, fixtures
// and tools beside it.
#pragma once

#include <string>

// The folder of the running program, with a trailing separator.
std::string programDirectory();
