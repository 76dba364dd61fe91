// ambivell-host's output through a format's plug-in file against the VST 2.4
// library's, for each format's host test: the same input, the same options,
// the same bytes, one file at a time and in a batch.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"

// Options of one run, and its name in the test's name.
struct SameRun {
    const char* name;
    std::vector<std::string> options;
};

std::string sameRunName(const testing::TestParamInfo<SameRun>& info);

// One file through the VST 2.4 library and through plugin (whose outputs go
// to a folder named format); expects both to succeed with the same bytes.
// The two runs' results, for what each printed.
void expectSameBytesForOneFile(const std::string& format, const std::string& plugin, const SameRun& run,
                               ProgramResult* vstRun, ProgramResult* formatRun);

// Three files of different lengths as one batch on two jobs through each.
void expectSameBytesForBatch(const std::string& format, const std::string& plugin, const SameRun& run);
