/*
 * Collects the timings of benchmark runs and turns them into ratios between cases. runMedians
 * builds the option list and hands the reporter to the benchmark library, which calls ReportRuns
 * as results arrive. That fills two maps keyed by run name, which ratio reads through time, so
 * ratios are asked for after the run.
 */
#include "bench/support/side_by_side.h"

namespace side_by_side {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        const std::string name = run.run_name.str();
        if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name == "median") medians_[name] = run.GetAdjustedRealTime();
        } else if (run.iterations > 0) {
            singles_[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

double RatioReporter::time(const std::string& name) const {
    const auto median = medians_.find(name);
    if (median != medians_.end()) return median->second;
    const auto single = singles_.find(name);
    return single != singles_.end() ? single->second : 0;
}

double RatioReporter::ratio(const std::string& a, const std::string& b, const std::string& frames) const {
    const double ta = time(a + "/" + frames), tb = time(b + "/" + frames);
    return ta > 0 && tb > 0 ? ta / tb : 0.0;
}

void runMedians(int argc, char** argv, int repetitions, bool interleaved, RatioReporter& reporter) {
    bool repetitionsGiven = false;
    // One argument containing this word drops the whole default set, the minimum time and the
    // interleaving included.
    for (int k = 1; k < argc; ++k) repetitionsGiven = repetitionsGiven || std::strstr(argv[k], "repetitions");
    std::vector<std::string> defaults;
    if (!repetitionsGiven) {
        defaults = {"--benchmark_repetitions=" + std::to_string(repetitions), "--benchmark_report_aggregates_only=true",
                    "--benchmark_min_time=0.05"};
        if (interleaved) defaults.push_back("--benchmark_enable_random_interleaving=true");
    }
    std::vector<char*> args{argv[0]};
    // args points into the strings of defaults, so that vector must not change from here on.
    for (std::string& option : defaults) args.push_back(option.data());
    for (int k = 1; k < argc; ++k) args.push_back(argv[k]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

}  // namespace side_by_side
