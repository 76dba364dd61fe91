// Speed of the LV2 run(), loaded from the bundle as an LV2 host loads it,
// beside the VST 2.4 library's processReplacing called through its record
// and a plain copy of the same two channels, in one run with the three
// interleaved. Prints the ratios at the end; the aim is LV2 within 1.05x of
// the VST 2.4 path.
//
//   lv2_process_bench [BUNDLE_FOLDER VST_LIBRARY] [benchmark options]
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <lv2/core/lv2.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "formats/lv2/lv2_ports.h"
#include "host/vst2/plugin_instance.h"
#include "host/vst2/plugin_library.h"
#include "bench/support/side_by_side.h"

namespace {

using namespace ambivell_lv2;

constexpr float kGainValue = 0.6f;

std::unique_ptr<PluginLibrary> vstLibrary;
std::unique_ptr<PluginInstance> vst;
PluginHost host;
const LV2_Descriptor* lv2 = nullptr;
LV2_Handle lv2Instance = nullptr;

// One set of buffers per block size, shared by all three and aligned alike
// (to 64 bytes), so that no path is timed on luckier addresses.
struct Buffers {
    std::vector<float> storage;
    float* in[2];
    float* out[2];
    explicit Buffers(size_t n) : storage(4 * n + 16) {
        float* base = storage.data();
        while (reinterpret_cast<uintptr_t>(base) % 64) ++base;
        for (int c = 0; c < 2; ++c) {
            in[c] = base + static_cast<size_t>(c) * n;
            out[c] = base + static_cast<size_t>(2 + c) * n;
        }
        std::mt19937 random(1);
        std::uniform_real_distribution<float> uniform(-1, 1);
        for (size_t i = 0; i < n; ++i) {
            in[0][i] = uniform(random);
            in[1][i] = uniform(random);
        }
    }
};

Buffers& buffers(int64_t frames) {
    static std::map<int64_t, std::unique_ptr<Buffers>> made;
    auto& slot = made[frames];
    if (!slot) slot = std::make_unique<Buffers>(static_cast<size_t>(frames));
    return *slot;
}

void plainCopy(benchmark::State& state) {
    Buffers& b = buffers(state.range(0));
    side_by_side::copyTwoChannels(state, b.in, b.out);
}

void vstProcessReplacing(benchmark::State& state) {
    Buffers& b = buffers(state.range(0));
    vst->setParameter(0, kGainValue);
    const auto frames = static_cast<VstInt32>(state.range(0));
    for (auto _ : state) {
        vst->process(b.in, b.out, frames);
        benchmark::ClobberMemory();
    }
}

void lv2Run(benchmark::State& state) {
    Buffers& b = buffers(state.range(0));
    float gain = kGainValue;
    lv2->connect_port(lv2Instance, kInLeft, b.in[0]);
    lv2->connect_port(lv2Instance, kInRight, b.in[1]);
    lv2->connect_port(lv2Instance, kOutLeft, b.out[0]);
    lv2->connect_port(lv2Instance, kOutRight, b.out[1]);
    lv2->connect_port(lv2Instance, controlPort(0), &gain);
    const auto frames = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        lv2->run(lv2Instance, frames);
        benchmark::ClobberMemory();
    }
}

bool loadLv2(const std::string& bundle) {
    const std::string path = bundle + "/" + kDspBinary;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry = library ? reinterpret_cast<LV2_Descriptor_Function>(dlsym(library, "lv2_descriptor")) : nullptr;
    lv2 = entry ? entry(0) : nullptr;
    if (!lv2) {
        std::fprintf(stderr, "error: no LV2 descriptor in %s\n", path.c_str());
        return false;
    }
    const LV2_Feature* none[] = {nullptr};
    lv2Instance = lv2->instantiate(lv2, 48000.0, bundle.c_str(), none);
    if (lv2Instance && lv2->activate) lv2->activate(lv2Instance);
    return lv2Instance != nullptr;
}

}  // namespace

BENCHMARK(plainCopy)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(vstProcessReplacing)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(lv2Run)->Arg(64)->Arg(512)->Arg(4096);

int main(int argc, char** argv) {
    const std::string self = argv[0];
    const std::string here = self.substr(0, self.find_last_of('/') + 1);
    std::string bundle = AMBIVELL_LV2_BUNDLE_DIR, vstPath = here + AMBIVELL_PLUGIN_FILE;
    if (argc > 2 && argv[1][0] != '-') {
        bundle = argv[1];
        vstPath = argv[2];
        argc -= 2;
        argv += 2;
    }
    std::string error;
    vstLibrary = PluginLibrary::open(vstPath, &error);
    if (vstLibrary) vst = PluginInstance::create(*vstLibrary, host, &error);
    if (!vst) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    if (!loadLv2(bundle)) return 1;

    // Medians of several short repetitions, the three interleaved at random
    // so that a noisy moment on a shared machine hits them alike.
    side_by_side::RatioReporter reporter;
    side_by_side::runMedians(argc, argv, 9, true, reporter);

    std::printf("\nLV2 run beside VST 2.4 processReplacing and a plain copy (lower is faster):\n");
    std::printf("%-8s %14s %14s %14s\n", "frames", "LV2 / VST 2.4", "LV2 / copy", "VST 2.4 / copy");
    for (const char* frames : {"64", "512", "4096"}) {
        auto ratio = [&](const char* a, const char* b) { return reporter.ratio(a, b, frames); };
        std::printf("%-8s %13.3fx %13.2fx %13.2fx\n", frames, ratio("lv2Run", "vstProcessReplacing"),
                    ratio("lv2Run", "plainCopy"), ratio("vstProcessReplacing", "plainCopy"));
    }
    lv2->cleanup(lv2Instance);
    vst.reset();
    vstLibrary.reset();
    return 0;
}
