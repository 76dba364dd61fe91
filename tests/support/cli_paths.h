// Where the command-line host and the plug-ins for its tests are.
#pragma once

#include <string>

#include "run_program.h"
#include "test_plugin.h"

inline std::string hostProgram() { return siblingProgram("ambivell-host"); }

// Runs ambivell-host with the given arguments.
inline ProgramResult runHost(const std::vector<std::string>& args) { return runProgram(hostProgram(), args); }
