// IComponent: one stereo audio bus each way, activation, and the state that
// carries the whole sound.
#include <cstring>

#include "formats/vst3/state_format.h"
#include "formats/vst3/stream_io.h"
#include "formats/vst3/utf16_text.h"
#include "formats/vst3/vst3_plugin.h"

using namespace vst3;

namespace {

// The state's one value is the first parameter's.
constexpr int kStateParameter = 0;

// Finds the plug-in object behind the interface pointer; most slots below only forward to it.
Vst3Plugin* self(IComponent* face) { return Vst3Plugin::from(face); }

// The one place that says which buses exist: audio bus 0 in each direction. The count, the info
// and the activation all ask it.
bool ourBus(int32_t type, int32_t dir, int32_t index) {
    return type == kMediaAudio && (dir == kDirectionInput || dir == kDirectionOutput) && index == 0;
}

tresult VST3_CALL queryInterface(IComponent* c, const TUID iid, void** obj) {
    return self(c)->queryInterface(iid, obj);
}
uint32_t VST3_CALL addRef(IComponent* c) { return self(c)->addRef(); }
uint32_t VST3_CALL release(IComponent* c) { return self(c)->release(); }
tresult VST3_CALL initialize(IComponent* c, FUnknown* context) { return self(c)->initialize(context); }
tresult VST3_CALL terminate(IComponent* c) { return self(c)->terminate(); }

// Controller and component are this one object: no class to name.
tresult VST3_CALL getControllerClassId(IComponent* /*c*/, TUID classId) {
    // The ID is cleared although the call fails, so a host that ignores the result reads zeros
    // rather than leftovers.
    if (classId) std::memset(classId, 0, sizeof(TUID));
    return kResultFalse;
}

tresult VST3_CALL setIoMode(IComponent* /*c*/, int32_t /*mode*/) { return kResultOk; }

// Bus 0 exists exactly when there is a bus of this kind, so event buses count 0.
int32_t VST3_CALL getBusCount(IComponent* /*c*/, int32_t type, int32_t dir) { return ourBus(type, dir, 0) ? 1 : 0; }

tresult VST3_CALL getBusInfo(IComponent* /*c*/, int32_t type, int32_t dir, int32_t index, BusInfo* bus) {
    if (!bus || !ourBus(type, dir, index)) return kInvalidArgument;
    // Clearing first leaves no stale bytes in fields or name tail.
    std::memset(bus, 0, sizeof *bus);
    bus->mediaType = kMediaAudio;
    bus->direction = dir;
    bus->channelCount = 2;
    toUtf16(bus->name, 128, dir == kDirectionInput ? "Input" : "Output");
    bus->busType = kBusMain;
    bus->flags = kBusDefaultActive;
    return kResultOk;
}

tresult VST3_CALL getRoutingInfo(IComponent* /*c*/, RoutingInfo* /*in*/, RoutingInfo* /*out*/) {
    return kNotImplemented;
}

tresult VST3_CALL activateBus(IComponent* /*c*/, int32_t type, int32_t dir, int32_t index, TBool /*state*/) {
    // The wanted state is not kept; only the bus address is checked.
    return ourBus(type, dir, index) ? kResultOk : kInvalidArgument;
}

tresult VST3_CALL setActive(IComponent* c, TBool state) { return self(c)->setActive(state != 0); }
tresult VST3_CALL setState(IComponent* c, IBStream* stream) { return self(c)->setState(stream); }
tresult VST3_CALL getState(IComponent* c, IBStream* stream) { return self(c)->getState(stream); }

}  // namespace

// Hosts call these by position, so the order must match IComponentVtbl and not the order of the
// functions above.
const IComponentVtbl kComponentTable = {
    queryInterface,       addRef,    release,     initialize, terminate,
    getControllerClassId, setIoMode, getBusCount, getBusInfo, getRoutingInfo,
    activateBus,          setActive, setState,    getState,
};

tresult Vst3Plugin::setActive(bool state) {
    // A repeated call changes nothing, so the effect is resumed or suspended once per real change.
    if (state == active_.load(std::memory_order_acquire)) return kResultOk;
    if (state) {
        // Rate, block size and precision go in before resume. The flag goes up last, so a thread
        // that sees it set also sees the effect ready; turning off runs the other way, with the
        // flag down before suspend.
        effect_->setSampleRate(static_cast<float>(sampleRate_));
        effect_->setBlockSize(maxFrames_);
        effect_->setDoublePrecision(false);
        effect_->resume();
        active_.store(true, std::memory_order_release);
    } else {
        // A host that deactivates while processing has stopped its audio.
        setProcessing(false);
        active_.store(false, std::memory_order_release);
        effect_->suspend();
    }
    return kResultOk;
}

// Read whole and checked before anything changes.
tresult Vst3Plugin::setState(IBStream* stream) {
    // The header is read first because it tells the length of the whole state.
    uint8_t bytes[kComponentStateSize];
    if (!readWhole(stream, bytes, kStateHeaderSize)) return kResultFalse;
    const size_t length = componentStateLength(bytes);
    // The length comes from the stream, so it must equal the buffer's size before it sets how much
    // the second read takes; a larger one would run past bytes.
    if (length != kComponentStateSize) return kResultFalse;
    if (!readWhole(stream, bytes + kStateHeaderSize, static_cast<int32_t>(length - kStateHeaderSize)))
        return kResultFalse;
    ComponentState state;
    // The program count is passed in so that the state is decoded against the programs this effect
    // has.
    if (!decodeComponentState(bytes, length, static_cast<uint32_t>(programCount()), &state)) return kResultFalse;
    applyState(state.gain, static_cast<int>(state.program), state.bypass);
    return kResultOk;
}

tresult Vst3Plugin::getState(IBStream* stream) const {
    ComponentState state;
    // The gain is asked of the effect itself; program and bypass are kept by this object.
    state.gain = effect_->parameter(kStateParameter);
    state.program = static_cast<uint32_t>(program_.load(std::memory_order_relaxed));
    state.bypass = bypass_.load(std::memory_order_relaxed);
    uint8_t bytes[kComponentStateSize];
    encodeComponentState(state, bytes);
    return writeWhole(stream, bytes, sizeof bytes) ? kResultOk : kResultFalse;
}

void Vst3Plugin::applyState(float gain, int program, bool bypass) {
    // The program number is only stored, and none of the program's values are loaded: the sound
    // comes from the saved gain set below.
    program_.store(program, std::memory_order_relaxed);
    bypass_.store(bypass, std::memory_order_relaxed);
    effect_->setParameter(kStateParameter, gain);
}
