/*
 * Times a loaded VST 2.4 effect and a plain copy over one shared set of channels. openVstBaseline
 * has to succeed before the two effect cases run, since they call the instance it creates, and
 * closeVstBaseline comes after the last of them. Each case builds a StereoBuffers, which owns no
 * samples and only points into the shared set.
 */
#include "bench/support/vst_baseline.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "host/vst2/plugin_instance.h"
#include "host/vst2/plugin_library.h"
#include "bench/support/shared_channels.h"
#include "bench/support/side_by_side.h"

namespace {

std::unique_ptr<PluginLibrary> vstLibrary;
std::unique_ptr<PluginInstance> vst;
PluginHost vstHost;

}  // namespace

StereoBuffers::StereoBuffers(size_t n) {
    // Made by the first case that runs and kept until exit, so the filling stays outside the timed
    // loops.
    static side_by_side::SharedChannels shared(kMaxBenchFrames);
    if (n > kMaxBenchFrames) {
        std::fprintf(stderr, "error: a case of %zu frames, more than the buffers' %zu\n", n, kMaxBenchFrames);
        std::abort();
    }
    in[0] = shared.in()[0];
    in[1] = shared.in()[1];
    out[0] = shared.out()[0];
    out[1] = shared.out()[1];
}

bool openVstBaseline(const std::string& path, std::string* error) {
    vstLibrary = PluginLibrary::open(path, error);
    if (vstLibrary) vst = PluginInstance::create(*vstLibrary, vstHost, error);
    return vst != nullptr;
}

void closeVstBaseline() {
    vst.reset();
    vstLibrary.reset();
}

void copyChannels(benchmark::State& state) {
    StereoBuffers b(static_cast<size_t>(state.range(0)));
    side_by_side::copyTwoChannels(state, b.in, b.out);
}

void vstProcessReplacing(benchmark::State& state) {
    StereoBuffers b(static_cast<size_t>(state.range(0)));
    vst->setParameter(0, 0.6f);
    // The effect record's own entry, as a host calls it.
    AEffect* effect = vst->effect();
    const auto frames = static_cast<VstInt32>(state.range(0));
    for (auto _ : state) {
        effect->processReplacing(effect, b.in, b.out, frames);
        benchmark::ClobberMemory();
    }
}

void vstSplitBlock(benchmark::State& state) {
    StereoBuffers b(static_cast<size_t>(state.range(0)));
    AEffect* effect = vst->effect();
    // 512 frames become two calls of 256; the count should be even, as an odd one leaves its last
    // frame unprocessed.
    const auto half = static_cast<VstInt32>(state.range(0) / 2);
    float* inLater[2] = {b.in[0] + half, b.in[1] + half};
    float* outLater[2] = {b.out[0] + half, b.out[1] + half};
    bool flip = false;
    for (auto _ : state) {
        effect->processReplacing(effect, b.in, b.out, half);
        // The value alternates, 0.6 then 0.59, so each block brings a real change.
        effect->setParameter(effect, 0, (flip = !flip) ? 0.6f : 0.59f);
        effect->processReplacing(effect, inLater, outLater, half);
        benchmark::ClobberMemory();
    }
}
