// Ambivell.clap's process beside the VST 2.4 library's processReplacing and
// a plain copy of the same two channels, in one run: without events, and
// with one parameter value event in the middle of each block (which splits
// the block in two). Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "clap_instance.h"
#include "plugin_instance.h"
#include "plugin_library.h"
#include "side_by_side.h"

namespace {

std::unique_ptr<PluginLibrary> vstLibrary;
std::unique_ptr<PluginInstance> vst;
PluginHost vstHost;
std::unique_ptr<ClapLibrary> clapLibrary;
std::unique_ptr<ClapHost> clapHost;
std::unique_ptr<ClapInstance> clap;

struct Buffers {
    std::vector<float> inL, inR, outL, outR;
    float* in[2];
    float* out[2];
    explicit Buffers(size_t n) : inL(n), inR(n), outL(n), outR(n) {
        std::mt19937 random(1);
        std::uniform_real_distribution<float> uniform(-1, 1);
        for (size_t i = 0; i < n; ++i) {
            inL[i] = uniform(random);
            inR[i] = uniform(random);
        }
        in[0] = inL.data();
        in[1] = inR.data();
        out[0] = outL.data();
        out[1] = outR.data();
    }
};

void copyChannels(benchmark::State& state) {
    Buffers b(static_cast<size_t>(state.range(0)));
    side_by_side::copyTwoChannels(state, b.in, b.out);
}

void vstProcessReplacing(benchmark::State& state) {
    Buffers b(static_cast<size_t>(state.range(0)));
    vst->setParameter(0, 0.6f);
    // The effect record's own entry, as a host calls it.
    AEffect* effect = vst->effect();
    const auto frames = static_cast<VstInt32>(state.range(0));
    for (auto _ : state) {
        effect->processReplacing(effect, b.in, b.out, frames);
        benchmark::ClobberMemory();
    }
}

// What a VST 2.4 host does for the same change in the middle of a block:
// the first half, the new value, the second half.
void vstSplitBlock(benchmark::State& state) {
    Buffers b(static_cast<size_t>(state.range(0)));
    AEffect* effect = vst->effect();
    const auto half = static_cast<VstInt32>(state.range(0) / 2);
    float* inLater[2] = {b.in[0] + half, b.in[1] + half};
    float* outLater[2] = {b.out[0] + half, b.out[1] + half};
    bool flip = false;
    for (auto _ : state) {
        effect->processReplacing(effect, b.in, b.out, half);
        effect->setParameter(effect, 0, (flip = !flip) ? 0.6f : 0.59f);
        effect->processReplacing(effect, inLater, outLater, half);
        benchmark::ClobberMemory();
    }
}

// The process record built once, as a host keeps its own; with one event,
// its value changes every block, so each block is really split.
void clapProcess(benchmark::State& state, bool oneEvent) {
    Buffers b(static_cast<size_t>(state.range(0)));
    const auto frames = static_cast<uint32_t>(state.range(0));
    InputEvents none, up, down;
    up.addValue(frames / 2, 0, 0.6);
    down.addValue(frames / 2, 0, 0.59);
    clap_audio_buffer input{b.in, nullptr, 2, 0, 0};
    clap_audio_buffer output{b.out, nullptr, 2, 0, 0};
    OutputEvents out;
    clap_process p{};
    p.frames_count = frames;
    p.audio_inputs = &input;
    p.audio_outputs = &output;
    p.audio_inputs_count = p.audio_outputs_count = 1;
    p.in_events = none.list();
    p.out_events = out.list();
    const clap_plugin* plugin = clap->plugin();
    bool flip = false;
    for (auto _ : state) {
        if (oneEvent) p.in_events = (flip = !flip) ? up.list() : down.list();
        plugin->process(plugin, &p);
        benchmark::ClobberMemory();
    }
}

void clapProcessNoEvents(benchmark::State& state) { clapProcess(state, false); }
void clapProcessOneEvent(benchmark::State& state) { clapProcess(state, true); }

}  // namespace

BENCHMARK(copyChannels)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(vstProcessReplacing)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(vstSplitBlock)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(clapProcessNoEvents)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(clapProcessOneEvent)->Arg(64)->Arg(512)->Arg(4096);

int main(int argc, char** argv) {
    const std::string self = argv[0];
    const std::string folder = self.substr(0, self.find_last_of("/\\") + 1);
    std::string error;
    vstLibrary = PluginLibrary::open(folder + AMBIVELL_PLUGIN_FILE, &error);
    if (vstLibrary) vst = PluginInstance::create(*vstLibrary, vstHost, &error);
    if (vst) clapLibrary = ClapLibrary::open(folder + AMBIVELL_CLAP_FILE, &error);
    clapHost = std::make_unique<ClapHost>();
    if (clapLibrary) clap = ClapInstance::create(*clapLibrary, *clapHost, "com.corvane.ambivell", &error);
    if (!clap || !clap->start(4096)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    side_by_side::RatioReporter reporter;
    side_by_side::runMedians(argc, argv, 7, false, reporter);

    std::printf("\nCLAP process to the VST 2.4 library (lower is faster; aim: 1.05 and 1.15)\n");
    std::printf("%-8s %16s %16s %18s %12s\n", "frames", "no events", "one event", "one event to VST", "VST to");
    std::printf("%-8s %16s %16s %18s %12s\n", "", "to VST process", "to VST process", "split at the same", "copy");
    for (const char* frames : {"64", "512", "4096"}) {
        auto ratio = [&](const char* a, const char* b) { return reporter.ratio(a, b, frames); };
        std::printf("%-8s %15.3fx %15.3fx %17.3fx %11.2fx\n", frames,
                    ratio("clapProcessNoEvents", "vstProcessReplacing"),
                    ratio("clapProcessOneEvent", "vstProcessReplacing"), ratio("clapProcessOneEvent", "vstSplitBlock"),
                    ratio("vstProcessReplacing", "copyChannels"));
    }
    clap.reset();
    clapLibrary.reset();
    vst.reset();
    vstLibrary.reset();
    return 0;
}
