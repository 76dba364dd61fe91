// Speed of the two processing entries, called through the record as a host
// calls them, each beside a plain copy of the same two channels in the same
// run; the single-precision path also beside a straightforward scalar loop of
// the same arithmetic. Prints the ratios to the copy at the end.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/vst2/plugin_instance.h"
#include "host/vst2/plugin_library.h"
#include "bench/support/side_by_side.h"

namespace {

// main resets plugin before library, because the instance was created from that library and runs
// its code.
std::unique_ptr<PluginLibrary> library;
std::unique_ptr<PluginInstance> plugin;
PluginHost host;

// The in and out arrays point into this object's own vectors, so a copied Buffers would still
// point at the storage of its source.
template <typename T>
struct Buffers {
    std::vector<T> inL, inR, outL, outR;
    T* in[2];
    T* out[2];
    explicit Buffers(size_t n) : inL(n), inR(n), outL(n), outR(n) {
        // The fixed seed repeats the same samples on every run. Drawing in double for either T
        // gives the float and double cases one sequence, rounded for float, with left and right
        // taking alternate draws.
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
    side_by_side::copyTwoChannels(state, b.in, b.out);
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
    // Set here again rather than left over from the single-precision case, since a filter on the
    // command line can run this case alone.
    plugin->setParameter(0, 0.6f);
    const auto frames = static_cast<VstInt32>(state.range(0));
    for (auto _ : state) {
        plugin->processDouble(b.in, b.out, frames);
        benchmark::ClobberMemory();
    }
}

// The same arithmetic written the plain way, the parameter read per frame.
std::atomic<float> scalarGain{0.6f};

// Kept out of line so that the compiler cannot merge the arithmetic into the timing loop. With l =
// 0.5, r = 0.1 and the gain at 0.6, w is 0.9, m is 0.3 and s is 0.18, so the outputs are 0.68 and
// -0.08: their sum stays 0.6 while their difference grows by 2 * s.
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

}  // namespace

// The registered text and the argument form the run names that main looks up, such as
// "copyChannels<float>/64". A renamed case or a changed size must be changed there too, or its
// ratio prints as 0.00x.
BENCHMARK(copyChannels<float>)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(singleThroughRecord)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(singleScalarLoop)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(copyChannels<double>)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(doubleThroughRecord)->Arg(64)->Arg(512)->Arg(4096);

int main(int argc, char** argv) {
    std::string path = argc > 1 && argv[1][0] != '-' ? argv[1] : "";
    if (path.empty()) {
        const std::string self = argv[0];
        // From "build/bench" this keeps "build/". With no separator, npos + 1 wraps to 0 and the
        // folder is empty, so the bare file name is used.
        path = self.substr(0, self.find_last_of("/\\") + 1) + AMBIVELL_PLUGIN_FILE;
    } else {
        // Drops the path from the options; argv[0] is now the path itself, which runMedians passes
        // on as the program name.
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
    side_by_side::RatioReporter reporter;
    side_by_side::runMedians(argc, argv, 7, false, reporter);

    std::printf("\nratio to a plain copy of the same two channels (lower is faster):\n");
    std::printf("%-8s %12s %12s %12s\n", "frames", "single", "scalar loop", "double");
    // The sizes are text because they complete the run names.
    for (const char* frames : {"64", "512", "4096"}) {
        auto ratio = [&](const char* name, const char* copy) { return reporter.ratio(name, copy, frames); };
        std::printf("%-8s %11.2fx %11.2fx %11.2fx\n", frames, ratio("singleThroughRecord", "copyChannels<float>"),
                    ratio("singleScalarLoop", "copyChannels<float>"),
                    ratio("doubleThroughRecord", "copyChannels<double>"));
    }
    plugin.reset();
    library.reset();
    return 0;
}
