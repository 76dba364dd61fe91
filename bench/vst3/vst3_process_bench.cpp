// Ambivell.vst3's process beside the VST 2.4 library's processReplacing and
// a plain copy of the same two channels, in one run: without parameter
// changes, and with one queue point in the middle of each block (which
// splits the block in two). Prints the ratios at the end; the cases run
// interleaved, so that a busy machine slows them alike.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "formats/vst3/ambivell_ids.h"
#include "bench/support/side_by_side.h"
#include "bench/support/vst_baseline.h"
#include "host/vst3/vst3_instance.h"

namespace {

std::unique_ptr<Vst3Module> vst3Module;
std::unique_ptr<HostContext> vst3Context;
std::unique_ptr<Vst3Instance> plugin3;

// The process record built once, as a host keeps its own; with one point,
// its value changes every block, so each block is really split.
void vst3Process(benchmark::State& state, bool onePoint) {
    StereoBuffers b(static_cast<size_t>(state.range(0)));
    const auto frames = static_cast<int32_t>(state.range(0));
    ParameterChanges none, up, down, reported;
    up.add(ambivell_vst3::kGainId, frames / 2, 0.6);
    down.add(ambivell_vst3::kGainId, frames / 2, 0.59);
    vst3::AudioBusBuffers input{}, output{};
    input.numChannels = output.numChannels = 2;
    input.channelBuffers32 = b.in;
    output.channelBuffers32 = b.out;
    vst3::ProcessData data{};
    data.processMode = vst3::kProcessRealtime;
    data.symbolicSampleSize = vst3::kSample32;
    data.numSamples = frames;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &input;
    data.outputs = &output;
    data.inputParameterChanges = none.changes();
    data.outputParameterChanges = reported.changes();
    plugin3->setNormalized(ambivell_vst3::kGainId, 0.6);
    vst3::IAudioProcessor* processor = plugin3->processor();
    bool flip = false;
    for (auto _ : state) {
        if (onePoint) data.inputParameterChanges = ((flip = !flip) ? up : down).changes();
        processor->vtbl->process(processor, &data);
        benchmark::ClobberMemory();
    }
}

void vst3ProcessNoChanges(benchmark::State& state) { vst3Process(state, false); }
void vst3ProcessOnePoint(benchmark::State& state) { vst3Process(state, true); }

}  // namespace

BENCHMARK(copyChannels)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(vstProcessReplacing)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(vstSplitBlock)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(vst3ProcessNoChanges)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(vst3ProcessOnePoint)->Arg(64)->Arg(512)->Arg(4096);

int main(int argc, char** argv) {
    const std::string self = argv[0];
    const std::string folder = self.substr(0, self.find_last_of("/\\") + 1);
    std::string error;
    if (openVstBaseline(folder + AMBIVELL_PLUGIN_FILE, &error))
        vst3Module = Vst3Module::open(folder + "Ambivell.vst3", &error);
    vst3Context = std::make_unique<HostContext>();
    if (vst3Module) plugin3 = Vst3Instance::create(*vst3Module, *vst3Context, ambivell_vst3::kClassId.bytes, &error);
    if (!plugin3 || !plugin3->start(4096)) {
        std::fprintf(stderr, "error: %s\n", error.empty() ? "Ambivell.vst3 did not start" : error.c_str());
        return 1;
    }
    side_by_side::RatioReporter reporter;
    side_by_side::runMedians(argc, argv, 9, true, reporter);

    std::printf("\nVST 3 process to the VST 2.4 library (lower is faster; aim: 1.05, and 1.15 at 512 with a point)\n");
    std::printf("%-8s %16s %16s %18s %12s\n", "frames", "no changes", "one point", "one point to VST", "VST to");
    std::printf("%-8s %16s %16s %18s %12s\n", "", "to VST process", "to VST process", "split at the same", "copy");
    for (const char* frames : {"64", "512", "4096"}) {
        auto ratio = [&](const char* a, const char* b) { return reporter.ratio(a, b, frames); };
        std::printf("%-8s %15.3fx %15.3fx %17.3fx %11.2fx\n", frames,
                    ratio("vst3ProcessNoChanges", "vstProcessReplacing"),
                    ratio("vst3ProcessOnePoint", "vstProcessReplacing"), ratio("vst3ProcessOnePoint", "vstSplitBlock"),
                    ratio("vstProcessReplacing", "copyChannels"));
    }
    plugin3.reset();
    vst3Module.reset();
    closeVstBaseline();
    return 0;
}
