// What the process benchmarks share: both channels copied as they are for a
// baseline, medians of short repetitions, and each case's time to another's.
#pragma once

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace side_by_side {

// The baseline: the two channels copied, state.range(0) frames each.
template <typename T>
void copyTwoChannels(benchmark::State& state, T* const in[2], T* const out[2]) {
    const size_t bytes = static_cast<size_t>(state.range(0)) * sizeof(T);
    for (auto _ : state) {
        std::memcpy(out[0], in[0], bytes);
        std::memcpy(out[1], in[1], bytes);
        benchmark::ClobberMemory();
    }
}

// Keeps each benchmark's time per iteration (the median over repetitions
// when there are several) so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // The time of a to that of b at a block of frames; 0 when either is missing.
    double ratio(const std::string& a, const std::string& b, const std::string& frames) const;
    // The time per iteration of a run by its full name ("name/arg"); 0 when missing.
    double time(const std::string& name) const;

private:
    std::map<std::string, double> medians_, singles_;
};

// Runs the registered benchmarks into reporter, as medians of repetitions of
// 0.05 s (interleaved at random when asked) unless the command line names
// repetitions itself: the machines this runs on are shared and noisy.
void runMedians(int argc, char** argv, int repetitions, bool interleaved, RatioReporter& reporter);

}  // namespace side_by_side
