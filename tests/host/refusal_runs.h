// ambivell-host refusing what a format's plug-in cannot do, for each
// format's host test: a clear message, the exit status, and nothing written.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/host_folder.h"

struct Refusal {
    const char* name;
    // The names given to expectRefusal are replaced.
    std::vector<std::string> args;
    int status;
    std::string message;
};

std::string refusalName(const testing::TestParamInfo<Refusal>& info);

// Runs the host with the refusal's arguments, each name ("{in}") replaced by
// its text; expects the status, the message after "error: " and no output
// (where the host's output can be read), and nothing new in folder nor in
// its folder outputs.
void expectRefusal(const Refusal& refusal, const HostFolder& folder,
                   const std::vector<std::pair<std::string, std::string>>& names, const std::string& outputs);
