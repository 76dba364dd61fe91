// IAudioProcessor: stereo in, stereo out, 32-bit samples, and the block
// rendered in pieces between the host's parameter points so that each one
// takes effect from its own frame. Processing allocates nothing, takes no
// lock and calls nothing of the host's but its parameter lists.
#include <cmath>
#include <cstring>

#include "formats/vst3/change_walker.h"
#include "formats/vst3/parameter_text.h"
#include "formats/vst3/vst3_plugin.h"

using namespace vst3;

namespace {

Vst3Plugin* self(IAudioProcessor* face) { return Vst3Plugin::from(face); }

tresult VST3_CALL queryInterface(IAudioProcessor* p, const TUID iid, void** obj) {
    return self(p)->queryInterface(iid, obj);
}
uint32_t VST3_CALL addRef(IAudioProcessor* p) { return self(p)->addRef(); }
uint32_t VST3_CALL release(IAudioProcessor* p) { return self(p)->release(); }

// Stereo both ways, or nothing: the host then keeps stereo.
tresult VST3_CALL setBusArrangements(IAudioProcessor* /*p*/, SpeakerArrangement* inputs, int32_t numIns,
                                     SpeakerArrangement* outputs, int32_t numOuts) {
    if ((numIns > 0 && !inputs) || (numOuts > 0 && !outputs)) return kInvalidArgument;
    const bool stereo =
        numIns == 1 && numOuts == 1 && inputs[0] == kArrangementStereo && outputs[0] == kArrangementStereo;
    return stereo ? kResultTrue : kResultFalse;
}

tresult VST3_CALL getBusArrangement(IAudioProcessor* /*p*/, int32_t dir, int32_t index, SpeakerArrangement* arr) {
    if (!arr || (dir != kDirectionInput && dir != kDirectionOutput) || index != 0) return kInvalidArgument;
    *arr = kArrangementStereo;
    return kResultOk;
}

tresult VST3_CALL canProcessSampleSize(IAudioProcessor* /*p*/, int32_t size) {
    return size == kSample32 ? kResultTrue : kResultFalse;
}

uint32_t VST3_CALL getLatencySamples(IAudioProcessor* /*p*/) { return 0; }

tresult VST3_CALL setupProcessing(IAudioProcessor* p, ProcessSetup* setup) { return self(p)->setupProcessing(setup); }
tresult VST3_CALL setProcessing(IAudioProcessor* p, TBool state) { return self(p)->setProcessing(state != 0); }
tresult VST3_CALL process(IAudioProcessor* p, ProcessData* data) { return self(p)->process(data); }
uint32_t VST3_CALL getTailSamples(IAudioProcessor* /*p*/) { return 0; }

// The channels of the first bus of a side: null when the host passes no bus
// (a flush, or a side it has switched off); false when the bus it passes is
// not two channels of samples.
bool stereoChannels(const AudioBusBuffers* buses, int32_t count, float*** channels) {
    *channels = nullptr;
    if (!buses || count <= 0) return true;
    float** c = buses[0].channelBuffers32;
    if (buses[0].numChannels < 2 || !c || !c[0] || !c[1]) return false;
    *channels = c;
    return true;
}

}  // namespace

const IAudioProcessorVtbl kProcessorTable = {
    queryInterface,    addRef,
    release,           setBusArrangements,
    getBusArrangement, canProcessSampleSize,
    getLatencySamples, setupProcessing,
    setProcessing,     process,
    getTailSamples,
};

tresult Vst3Plugin::setupProcessing(const ProcessSetup* setup) {
    if (!setup) return kInvalidArgument;
    if (setup->symbolicSampleSize != kSample32) return kResultFalse;
    if (!(setup->sampleRate > 0) || !std::isfinite(setup->sampleRate) || setup->maxSamplesPerBlock <= 0)
        return kInvalidArgument;
    // Taken at the next activation (a host may set up while active).
    sampleRate_ = setup->sampleRate;
    maxFrames_ = setup->maxSamplesPerBlock;
    return kResultOk;
}

tresult Vst3Plugin::setProcessing(bool state) {
    if (!active_.load(std::memory_order_acquire)) return kResultOk;
    if (processing_.exchange(state, std::memory_order_acq_rel) == state) return kResultOk;
    if (state)
        effect_->startProcess();
    else
        effect_->stopProcess();
    return kResultOk;
}

// Inline: it runs once or twice a block. A piece from the first frame
// takes the host's own channel lists.
inline void Vst3Plugin::render(float** in, float** out, int32_t from, int32_t to) const {
    const int32_t count = to - from;
    if (bypass_.load(std::memory_order_relaxed)) {
        for (int c = 0; c < 2; ++c)
            if (out[c] != in[c]) std::memmove(out[c] + from, in[c] + from, sizeof(float) * static_cast<size_t>(count));
        return;
    }
    if (from == 0) {
        effect_->process(in, out, count);
        return;
    }
    float* pieceIn[2] = {in[0] + from, in[1] + from};
    float* pieceOut[2] = {out[0] + from, out[1] + from};
    effect_->process(pieceIn, pieceOut, count);
}

// One point of the host's: the piece before it rendered with the values
// that held until then, then its value from its frame on, held to the range.
// NaN is no value and changes nothing.
inline void Vst3Plugin::takePoint(ProcessData* data, float** in, float** out, int32_t* done, ParamID id, int32_t offset,
                                  double value) {
    if (std::isnan(value)) return;
    if (in && offset > *done) {
        render(in, out, *done, offset);
        *done = offset;
    }
    value = value < 0 ? 0 : value > 1 ? 1 : value;
    const int parameter = parameterOf(id);
    if (parameter == kBypass) {
        bypass_.store(value >= 0.5, std::memory_order_relaxed);
    } else if (parameter == kProgram) {
        const int program = programIndex(value, programCount());
        program_.store(program, std::memory_order_relaxed);
        playProgram(program, data->outputParameterChanges, offset);
    } else if (parameter >= 0) {
        effect_->setParameter(parameter, static_cast<float>(value));
    }
}

// The pieces of the block up to its last point, each with the values that
// hold from its first frame (no audio when in is null); the frame reached.
// One queue, the common case (a host automating one parameter), is read in
// place in its own order, inline in process.
inline int32_t Vst3Plugin::renderOneQueue(ProcessData* data, IParamValueQueue* queue, float** in, float** out,
                                          int32_t frames) {
    if (!readable(queue)) return 0;
    const ParamID id = queue->vtbl->getParameterId(queue);
    if (parameterOf(id) == kNone) return 0;
    const int32_t count = queue->vtbl->getPointCount(queue);
    int32_t done = 0;
    int32_t offset = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t at = 0;
        ParamValue value = 0;
        if (queue->vtbl->getPoint(queue, i, &at, &value) != kResultOk) continue;
        offset = heldOffset(at, offset, frames);
        takePoint(data, in, out, &done, id, offset, value);
    }
    return done;
}

// The same for several queues, merged by the walker.
int32_t Vst3Plugin::renderMergedQueues(ProcessData* data, IParameterChanges* changes, int32_t queues, float** in,
                                       float** out, int32_t frames) {
    int32_t done = 0;
    ChangeWalker walker(changes, queues, frames, ourIds_.data(), static_cast<int>(ourIds_.size()));
    ChangePoint point;
    while (walker.next(&point)) takePoint(data, in, out, &done, point.id, point.offset, point.value);
    return done;
}

inline tresult Vst3Plugin::process(ProcessData* data) {
    if (!data) return kInvalidArgument;
    if (!active_.load(std::memory_order_acquire)) return kNotInitialized;
    if (data->symbolicSampleSize != kSample32) return kResultFalse;
    const int32_t frames = data->numSamples;
    if (frames < 0) return kInvalidArgument;

    // A bus passed broken is refused before anything changes. Without an
    // output there is nothing to render.
    float** in = nullptr;
    float** out = nullptr;
    if (frames > 0) {
        if (!stereoChannels(data->outputs, data->numOutputs, &out) ||
            !stereoChannels(data->inputs, data->numInputs, &in))
            return kInvalidArgument;
        if (!out) in = nullptr;
    }

    // Read first: the exchange alone would lock the bus on every block.
    if (programUnreported_.load(std::memory_order_relaxed) &&
        programUnreported_.exchange(false, std::memory_order_acq_rel))
        for (size_t k = 0; k < parameters_; ++k)
            reportValue(data->outputParameterChanges, static_cast<int>(k), 0, effect_->parameter(static_cast<int>(k)));

    // Each piece of the block with the values that hold from its first frame;
    // a flush (no frames, or nowhere to write) takes the values only.
    IParameterChanges* changes = data->inputParameterChanges;
    const int32_t queues = queueCount(changes);
    int32_t done = 0;
    if (queues == 1)
        done = renderOneQueue(data, changes->vtbl->getParameterData(changes, 0), in, out, frames);
    else if (queues > 1)
        done = renderMergedQueues(data, changes, queues, in, out, frames);
    if (in && frames > done) render(in, out, done, frames);

    if (out) {
        if (!in) {
            // No input bus: the output of silence is silence.
            std::memset(out[0], 0, sizeof(float) * static_cast<size_t>(frames));
            std::memset(out[1], 0, sizeof(float) * static_cast<size_t>(frames));
        }
        // Silent output only from silent input, on both channels (each output
        // channel mixes both inputs).
        const uint64_t inSilence = in ? data->inputs[0].silenceFlags & 3 : 3;
        data->outputs[0].silenceFlags = inSilence == 3 ? 3 : 0;
    }
    return kResultOk;
}

void Vst3Plugin::reportValue(IParameterChanges* out, int parameter, int32_t offset, float value) const {
    if (!out || !out->vtbl || !out->vtbl->addParameterData) return;
    int32_t index = 0;
    const ParamID id = ambivell_vst3::effectParameterId(parameter);
    IParamValueQueue* queue = out->vtbl->addParameterData(out, &id, &index);
    if (!queue || !queue->vtbl || !queue->vtbl->addPoint) return;
    queue->vtbl->addPoint(queue, offset, value, &index);
}
