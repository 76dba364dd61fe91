// Runs a built program as a user would, for tests of command-line tools:
// its exit status and what it printed.
#pragma once

#include "tests/support/program_directory.h"

#include <string>
#include <vector>

struct ProgramResult {
    int status = -1;  // the exit status; 128 + n when killed by signal n
    std::string out, err;
};

// The program beside the test program (with .exe on Windows).
std::string siblingProgram(const std::string& name);
// A library beside the test program (.so or .dll added).
std::string siblingLibrary(const std::string& name);

// Runs program with args and waits; stdin is empty. On Windows the output
// is not captured (only the status is).
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args);

#if !defined(_WIN32)
// Starts the program without waiting, output into the given files; returns
// its process id.
int startProgram(const std::string& program, const std::vector<std::string>& args, const std::string& outFile,
                 const std::string& errFile);
// Waits for a started program; the status as in ProgramResult.
int waitProgram(int pid);

// Runs the program as an unprivileged user (nobody) when the test runs as
// root, so that file permissions apply to it; as the test's own user
// otherwise. Status kUnreachable when that user cannot reach one of the
// paths in mustReach (a build folder private to root).
constexpr int kUnreachable = 125;
ProgramResult runProgramUnprivileged(const std::string& program, const std::vector<std::string>& args,
                                     const std::vector<std::string>& mustReach);
#endif
