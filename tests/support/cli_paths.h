// Where the command-line host and the plug-ins for its tests are.
#pragma once

#include <cstdlib>
#include <string>

#include "tests/support/run_program.h"
#include "tests/support/test_plugin.h"

// Ambivell.clap: AMBIVELL_CLAP_PLUGIN if set, else the one beside the test.
inline std::string clapPluginFile() {
    const char* path = std::getenv("AMBIVELL_CLAP_PLUGIN");
    return path && *path ? path : programDirectory() + "Ambivell.clap";
}

// Ambivell.vst3, the bundle beside the test.
inline std::string vst3BundleFile() { return programDirectory() + "Ambivell.vst3"; }

inline std::string hostProgram() { return siblingProgram("ambivell-host"); }

// Runs ambivell-host with the given arguments.
inline ProgramResult runHost(const std::vector<std::string>& args) { return runProgram(hostProgram(), args); }
