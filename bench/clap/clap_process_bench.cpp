// Ambivell.clap's process beside the VST 2.4 library's processReplacing and
// a plain copy of the same two channels, in one run: without events, and
// with one parameter value event in the middle of each block (which splits
// the block in two). Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host/clap/clap_instance.h"
#include "bench/support/side_by_side.h"
#include "bench/support/vst_baseline.h"

namespace {

std::unique_ptr<ClapLibrary> clapLibrary;
std::unique_ptr<ClapHost> clapHost;
std::unique_ptr<ClapInstance> clap;

// The process record built once, as a host keeps its own; with one event,
// its value changes every block, so each block is really split.
void clapProcess(benchmark::State& state, bool oneEvent) {
    StereoBuffers b(static_cast<size_t>(state.range(0)));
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
    if (openVstBaseline(folder + AMBIVELL_PLUGIN_FILE, &error))
        clapLibrary = ClapLibrary::open(folder + AMBIVELL_CLAP_FILE, &error);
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
    closeVstBaseline();
    return 0;
}
