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

// The same, on Linux with DISPLAY unset, so that a command with a window
// starts a private Xvfb of its own: on the display the tests share, another
// test's window could cover it.
inline ProgramResult runHostOnItsOwnDisplay(const std::vector<std::string>& args) {
#if defined(_WIN32)
    return runHost(args);
#else
    const char* given = std::getenv("DISPLAY");
    const std::string saved = given ? given : "";
    unsetenv("DISPLAY");
    const ProgramResult result = runHost(args);
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    return result;
#endif
}
