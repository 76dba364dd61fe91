// The DSP side of the LV2 plug-in: one effect per instance, driven through
// its record exactly as a VST 2.4 host drives it. LV2 audio is single
// precision, so run() is the effect's replacing (widening) processing.
//
// run() is hard real-time: it reads the control ports, hands a changed value
// to the effect's setParameter and calls processReplacing; nothing else.
#include <lv2/core/lv2.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "formats/core/hosted_effect.h"
#include "formats/lv2/lv2_ports.h"

namespace {

using namespace ambivell_lv2;

// The DSP's effect has no editor, so it asks nothing of a host.
struct DspInstance {
    std::unique_ptr<HostedEffect> effect;
    float* ports[kMaxPorts] = {};
    uint32_t portCount = 0;
    uint32_t controls = 0;
    // The bits of the value the effect holds for each parameter, so that an
    // unchanged control port costs no call.
    uint32_t heldBits[kMaxControls] = {};
    // All four audio ports connected, worked out when a port is connected
    // rather than on every run.
    bool audioConnected = false;
};

uint32_t bitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*, const LV2_Feature* const*) {
    DspInstance* instance = new (std::nothrow) DspInstance;
    if (!instance) return nullptr;
    instance->effect = HostedEffect::create();
    if (!instance->effect) {
        delete instance;
        return nullptr;
    }
    const HostedEffect& effect = *instance->effect;
    const size_t parameters = effect.description().parameters.size();
    if (parameters > kMaxControls) {
        delete instance;
        return nullptr;
    }
    instance->controls = static_cast<uint32_t>(parameters);
    instance->portCount = kFirstControl + instance->controls;
    effect.setSampleRate(static_cast<float>(rate));
    effect.setDoublePrecision(false);
    for (uint32_t k = 0; k < instance->controls; ++k)
        instance->heldBits[k] = bitsOf(effect.parameter(static_cast<int>(k)));
    return instance;
}

void connectPort(LV2_Handle handle, uint32_t port, void* data) {
    DspInstance* instance = static_cast<DspInstance*>(handle);
    if (port >= instance->portCount) return;
    float** ports = instance->ports;
    ports[port] = static_cast<float*>(data);
    instance->audioConnected = ports[kInLeft] && ports[kInRight] && ports[kOutLeft] && ports[kOutRight];
}

void activate(LV2_Handle handle) {
    const HostedEffect& effect = *static_cast<DspInstance*>(handle)->effect;
    effect.resume();
    effect.startProcess();
}

void deactivate(LV2_Handle handle) {
    const HostedEffect& effect = *static_cast<DspInstance*>(handle)->effect;
    effect.stopProcess();
    effect.suspend();
}

// The record takes each direction's channels as an array of pointers: the
// port table holds them in that order already, so run() passes it as it is.
static_assert(kInRight == kInLeft + 1 && kOutRight == kOutLeft + 1, "channels of a direction side by side");

// Off the common path: the host left an audio port unconnected, or gave a
// block larger than the record's signed frame count holds.
__attribute__((noinline, cold)) void silence(float* const* ports, uint32_t frames) {
    for (uint32_t port : {kOutLeft, kOutRight})
        if (ports[port]) std::fill(ports[port], ports[port] + frames, 0.0f);
}

__attribute__((noinline, cold)) void processInParts(const HostedEffect& effect, float* const* ports, uint32_t frames) {
    constexpr uint32_t kLargestCall = 1u << 30;
    float* in[2] = {ports[kInLeft], ports[kInRight]};
    float* out[2] = {ports[kOutLeft], ports[kOutRight]};
    while (frames > 0) {
        const uint32_t now = std::min(frames, kLargestCall);
        effect.process(in, out, static_cast<VstInt32>(now));
        frames -= now;
        for (int c = 0; c < 2; ++c) {
            in[c] += now;
            out[c] += now;
        }
    }
}

void run(LV2_Handle handle, uint32_t frames) {
    DspInstance* instance = static_cast<DspInstance*>(handle);
    float** ports = instance->ports;

    // A host that runs before connecting every audio port gets silence on
    // whatever output it did connect.
    if (__builtin_expect(!instance->audioConnected, 0)) {
        silence(ports, frames);
        return;
    }

    // The control values apply from this block's first frame on. Without a
    // control port the effect keeps the value it has.
    const HostedEffect& effect = *instance->effect;
    for (uint32_t k = 0; k < instance->controls; ++k)
        if (const float* control = ports[kFirstControl + k]) {
            const float value = *control;
            const uint32_t bits = bitsOf(value);
            if (bits != instance->heldBits[k]) {
                effect.setParameter(static_cast<int>(k), value);
                instance->heldBits[k] = bits;
            }
        }

    if (__builtin_expect(frames <= static_cast<uint32_t>(INT32_MAX), 1))
        effect.process(ports + kInLeft, ports + kOutLeft, static_cast<VstInt32>(frames));
    else
        processInParts(effect, ports, frames);
}

void cleanup(LV2_Handle handle) { delete static_cast<DspInstance*>(handle); }

const void* extensionData(const char*) { return nullptr; }

const LV2_Descriptor descriptor = {
    AMBIVELL_LV2_URI, instantiate, connectPort, activate, run, deactivate, cleanup, extensionData,
};

}  // namespace

extern "C" AMBIVELL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    return index == 0 ? &descriptor : nullptr;
}
