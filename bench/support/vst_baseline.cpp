#include "vst_baseline.h"

#include <memory>
#include <random>

#include "plugin_instance.h"
#include "plugin_library.h"
#include "side_by_side.h"

namespace {

std::unique_ptr<PluginLibrary> vstLibrary;
std::unique_ptr<PluginInstance> vst;
PluginHost vstHost;

}  // namespace

StereoBuffers::StereoBuffers(size_t n) : inL(n), inR(n), outL(n), outR(n) {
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
