// Speed of the two processing entries, called through the record as a host
// calls them, each beside a plain copy of the same two channels in the same
// run; the single-precision path also beside a straightforward scalar loop of
// the same arithmetic. Prints the ratios to the copy at the end.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "plugin_instance.h"
#include "plugin_library.h"

namespace {

std::unique_ptr<PluginLibrary> library;
std::unique_ptr<PluginInstance> plugin;
PluginHost host;

template <typename T>
struct Buffers {
    std::vector<T> inL, inR, outL, outR;
    T* in[2];
    T* out[2];
    explicit Buffers(size_t n) : inL(n), inR(n), outL(n), outR(n) {
        std::mt19937 random(1);
        std::uniform_real_distribution<double> uniform(-1, 1);
        for (size_t i = 0; i < n; ++i) {
            inL[i] = static_cast<T>(uniform(random));
            inR[i] = static_cast<T>(uniform(random));
        }
        in[0] = inL.data();
        in[1] = inR.data();
        out[0] = outL.data();
        out[1] = outR.data();
    }
};

template <typename T>
void copyChannels(benchmark::State& state) {
    Buffers<T> b(static_cast<size_t>(state.range(0)));
    const size_t bytes = b.inL.size() * sizeof(T);
    for (auto _ : state) {
        std::memcpy(b.out[0], b.in[0], bytes);
        std::memcpy(b.out[1], b.in[1], bytes);
        benchmark::ClobberMemory();
    }
}

void singleThroughRecord(benchmark::State& state) {
    Buffers<float> b(static_cast<size_t>(state.range(0)));
    plugin->setParameter(0, 0.6f);
    const auto frames = static_cast<VstInt32>(state.range(0));
    for (auto _ : state) {
        plugin->process(b.in, b.out, frames);
        benchmark::ClobberMemory();
    }
}

void doubleThroughRecord(benchmark::State& state) {
    Buffers<double> b(static_cast<size_t>(state.range(0)));
    plugin->setParameter(0, 0.6f);
    const auto frames = static_cast<VstInt32>(state.range(0));
    for (auto _ : state) {
        plugin->processDouble(b.in, b.out, frames);
        benchmark::ClobberMemory();
    }
}

// The same arithmetic written the plain way, the parameter read per frame.
std::atomic<float> scalarGain{0.6f};

__attribute__((noinline)) void scalarLoop(float** in, float** out, int frames) {
    for (int i = 0; i < frames; ++i) {
        const float l = in[0][i];
        const float r = in[1][i];
        const float w = scalarGain.load(std::memory_order_relaxed) * 1.5f;
        const float m = static_cast<float>((static_cast<double>(l) + static_cast<double>(r)) / 2.0);
        const float s = (l - m) * w;
        out[0][i] = l + s;
        out[1][i] = r - s;
    }
}

void singleScalarLoop(benchmark::State& state) {
    Buffers<float> b(static_cast<size_t>(state.range(0)));
    const auto frames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        scalarLoop(b.in, b.out, frames);
        benchmark::ClobberMemory();
    }
}

// Keeps each benchmark's time per iteration (the median over repetitions
// when there are several) so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            const double perIteration =
                run.iterations > 0 ? run.real_accumulated_time / static_cast<double>(run.iterations) : 0;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") medians[name] = run.GetAdjustedRealTime();
            } else if (perIteration > 0) {
                singles[name] = perIteration;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double time(const std::string& name) const {
        const auto median = medians.find(name);
        if (median != medians.end()) return median->second;
        const auto single = singles.find(name);
        return single != singles.end() ? single->second : 0;
    }
    std::map<std::string, double> medians, singles;
};

}  // namespace

BENCHMARK(copyChannels<float>)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(singleThroughRecord)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(singleScalarLoop)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(copyChannels<double>)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(doubleThroughRecord)->Arg(64)->Arg(512)->Arg(4096);

int main(int argc, char** argv) {
    std::string path = argc > 1 && argv[1][0] != '-' ? argv[1] : "";
    if (path.empty()) {
        const std::string self = argv[0];
        path = self.substr(0, self.find_last_of("/\\") + 1) + AMBIVELL_PLUGIN_FILE;
    } else {
        --argc;
        ++argv;
    }
    std::string error;
    library = PluginLibrary::open(path, &error);
    if (library) plugin = PluginInstance::create(*library, host, &error);
    if (!plugin) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    // Medians of several short repetitions unless asked otherwise: the
    // machines this runs on are shared and noisy.
    static char repetitions[] = "--benchmark_repetitions=7";
    static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    static char minTime[] = "--benchmark_min_time=0.05";
    bool repetitionsGiven = false;
    for (int k = 1; k < argc; ++k) repetitionsGiven = repetitionsGiven || std::strstr(argv[k], "repetitions");
    std::vector<char*> args;
    args.push_back(argv[0]);
    if (!repetitionsGiven) {
        args.push_back(repetitions);
        args.push_back(aggregatesOnly);
        args.push_back(minTime);
    }
    for (int k = 1; k < argc; ++k) args.push_back(argv[k]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nratio to a plain copy of the same two channels (lower is faster):\n");
    std::printf("%-8s %12s %12s %12s\n", "frames", "single", "scalar loop", "double");
    for (const char* frames : {"64", "512", "4096"}) {
        const std::string n = frames;
        auto ratio = [&](const std::string& name, const std::string& copy) {
            const double a = reporter.time(name + "/" + n);
            const double b = reporter.time(copy + "/" + n);
            return a > 0 && b > 0 ? a / b : 0.0;
        };
        std::printf("%-8s %11.2fx %11.2fx %11.2fx\n", frames, ratio("singleThroughRecord", "copyChannels<float>"),
                    ratio("singleScalarLoop", "copyChannels<float>"),
                    ratio("doubleThroughRecord", "copyChannels<double>"));
    }
    plugin.reset();
    library.reset();
    return 0;
}
