// What a format's process benchmark runs beside its own cases: two channels
// of random input shared by every case, a plain copy of them, and the VST 2.4 library's
// processReplacing on whole blocks and on blocks split by a parameter change
// in the middle, as a VST 2.4 host does it. Register the three cases under
// these names (BENCHMARK(copyChannels) ...): the ratios name them.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

// The channels of a case of n frames (at most kMaxBenchFrames): views of one
// set that every case of the run shares (shared_channels.h), so that each
// case processes the same values at the same addresses.
constexpr size_t kMaxBenchFrames = 4096;
struct StereoBuffers {
    float* in[2];
    float* out[2];
    explicit StereoBuffers(size_t n);
};

// Opens the VST 2.4 library at path for the cases below; false with *error
// when it cannot be loaded or opened.
bool openVstBaseline(const std::string& path, std::string* error);
void closeVstBaseline();

void copyChannels(benchmark::State& state);
void vstProcessReplacing(benchmark::State& state);
void vstSplitBlock(benchmark::State& state);
