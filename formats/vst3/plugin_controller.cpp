// IEditController: the three parameters, their texts both ways, the values
// the main thread sets, the controller's own state and the editor's view.
#include <cmath>
#include <cstring>
#include <new>

#include "parameter_text.h"
#include "state_format.h"
#include "stream_io.h"
#include "utf16_text.h"
#include "vst3_plugin.h"
#include "vst3_view.h"

using namespace vst3;
using ambivell_vst3::kBypassId;
using ambivell_vst3::kGainId;
using ambivell_vst3::kProgramId;

namespace {

Vst3Plugin* self(IEditController* face) { return Vst3Plugin::from(face); }

tresult VST3_CALL queryInterface(IEditController* e, const TUID iid, void** obj) {
    return self(e)->queryInterface(iid, obj);
}
uint32_t VST3_CALL addRef(IEditController* e) { return self(e)->addRef(); }
uint32_t VST3_CALL release(IEditController* e) { return self(e)->release(); }
// One object: the component's initialize and terminate are the ones that
// count; hosts that also call these get harmless repeats.
tresult VST3_CALL initialize(IEditController* /*e*/, FUnknown* /*context*/) { return kResultOk; }
tresult VST3_CALL terminate(IEditController* /*e*/) { return kResultOk; }
// The component's bytes, which this same object has already taken or now
// takes again.
tresult VST3_CALL setComponentState(IEditController* e, IBStream* stream) { return self(e)->setState(stream); }
tresult VST3_CALL setState(IEditController* e, IBStream* stream) { return self(e)->setControllerState(stream); }
tresult VST3_CALL getState(IEditController* e, IBStream* stream) { return self(e)->getControllerState(stream); }
int32_t VST3_CALL getParameterCount(IEditController* /*e*/) { return 3; }
tresult VST3_CALL getParameterInfo(IEditController* e, int32_t index, ParameterInfo* info) {
    return self(e)->parameterInfo(index, info);
}
tresult VST3_CALL getParamStringByValue(IEditController* e, ParamID id, ParamValue value, String128 out) {
    return self(e)->valueText(id, value, out);
}
tresult VST3_CALL getParamValueByString(IEditController* e, ParamID id, const char16* text, ParamValue* out) {
    return self(e)->textValue(id, text, out);
}
ParamValue VST3_CALL normalizedParamToPlain(IEditController* /*e*/, ParamID id, ParamValue value) {
    return Vst3Plugin::toPlain(id, value);
}
ParamValue VST3_CALL plainParamToNormalized(IEditController* /*e*/, ParamID id, ParamValue plain) {
    return Vst3Plugin::toNormalized(id, plain);
}
ParamValue VST3_CALL getParamNormalized(IEditController* e, ParamID id) { return self(e)->normalized(id); }
tresult VST3_CALL setParamNormalized(IEditController* e, ParamID id, ParamValue value) {
    return self(e)->setNormalized(id, value);
}
tresult VST3_CALL setComponentHandler(IEditController* e, IComponentHandler* handler) {
    return self(e)->setComponentHandler(handler);
}
IPlugView* VST3_CALL createView(IEditController* e, FIDString name) { return self(e)->createView(name); }

double held(double value) { return value < 0 ? 0 : value > 1 ? 1 : value; }

}  // namespace

const IEditControllerVtbl kControllerTable = {
    queryInterface,
    addRef,
    release,
    initialize,
    terminate,
    setComponentState,
    setState,
    getState,
    getParameterCount,
    getParameterInfo,
    getParamStringByValue,
    getParamValueByString,
    normalizedParamToPlain,
    plainParamToNormalized,
    getParamNormalized,
    setParamNormalized,
    setComponentHandler,
    createView,
};

// An empty state (a host that never had ours) is taken; anything else must
// be a whole controller state of a version we know.
tresult Vst3Plugin::setControllerState(IBStream* stream) {
    if (!stream || !stream->vtbl || !stream->vtbl->read) return kInvalidArgument;
    uint8_t header[kStateHeaderSize];
    int32_t got = 0;
    if (stream->vtbl->read(stream, header, 1, &got) == kResultOk && got == 0) return kResultOk;
    if (got != 1 || !readWhole(stream, header + 1, kStateHeaderSize - 1)) return kResultFalse;
    return controllerStateLength(header) == kControllerStateSize ? kResultOk : kResultFalse;
}

tresult Vst3Plugin::getControllerState(IBStream* stream) const {
    uint8_t bytes[kControllerStateSize];
    encodeControllerState(bytes);
    return writeWhole(stream, bytes, sizeof bytes) ? kResultOk : kResultFalse;
}

tresult Vst3Plugin::parameterInfo(int32_t index, ParameterInfo* info) const {
    if (!info || index < 0 || index > 2) return kInvalidArgument;
    std::memset(info, 0, sizeof *info);
    info->unitId = kRootUnit;
    if (index == 0) {
        info->id = kGainId;
        toUtf16(info->title, 128, "Gain");
        toUtf16(info->shortTitle, 128, "Gain");
        toUtf16(info->units, 128, "dB");
        info->stepCount = 0;
        info->defaultNormalizedValue = programGains_[0];
        info->flags = kParamCanAutomate;
    } else if (index == 1) {
        info->id = kBypassId;
        toUtf16(info->title, 128, "Bypass");
        toUtf16(info->shortTitle, 128, "Bypass");
        info->stepCount = 1;
        info->defaultNormalizedValue = 0;
        info->flags = kParamCanAutomate | kParamBypass;
    } else {
        info->id = kProgramId;
        toUtf16(info->title, 128, "Program");
        toUtf16(info->shortTitle, 128, "Program");
        info->stepCount = kPrograms - 1;
        info->defaultNormalizedValue = 0;
        info->flags = kParamCanAutomate | kParamList | kParamProgramChange;
    }
    return kResultOk;
}

tresult Vst3Plugin::valueText(ParamID id, ParamValue value, String128 out) const {
    if (!out) return kInvalidArgument;
    char text[kParameterTextSize];
    if (id == kGainId)
        gainText(held(value), text);
    else if (id == kBypassId)
        copyCut(text, sizeof text, bypassText(value));
    else if (id == kProgramId)
        copyCut(text, sizeof text, programNames_[programIndex(value, kPrograms)]);
    else
        return kInvalidArgument;
    toUtf16(out, 128, text);
    return kResultOk;
}

tresult Vst3Plugin::textValue(ParamID id, const char16* text, ParamValue* out) const {
    if (id != kGainId && id != kBypassId && id != kProgramId) return kInvalidArgument;
    if (!text || !out) return kInvalidArgument;
    char utf8[kParameterTextSize * 4];
    if (!fromUtf16(text, 128, utf8, sizeof utf8)) return kResultFalse;
    bool parsed;
    if (id == kGainId) {
        parsed = parseGainText(utf8, out);
    } else if (id == kBypassId) {
        parsed = parseBypassText(utf8, out);
    } else {
        const char* names[kPrograms];
        for (int i = 0; i < kPrograms; ++i) names[i] = programNames_[i];
        parsed = parseProgramText(utf8, names, kPrograms, out);
    }
    return parsed ? kResultOk : kResultFalse;
}

ParamValue Vst3Plugin::toPlain(ParamID id, ParamValue value) {
    if (id == kGainId) return held(value);
    if (id == kBypassId) return value >= 0.5 ? 1 : 0;
    if (id == kProgramId) return programIndex(value, kPrograms);
    return 0;
}

ParamValue Vst3Plugin::toNormalized(ParamID id, ParamValue plain) {
    if (id == kGainId) return held(plain);
    if (id == kBypassId) return plain >= 0.5 ? 1 : 0;
    if (id == kProgramId) {
        if (!(plain > 0)) return 0;
        return programValue(plain >= kPrograms - 1 ? kPrograms - 1 : static_cast<int>(std::lround(plain)), kPrograms);
    }
    return 0;
}

ParamValue Vst3Plugin::normalized(ParamID id) const {
    if (id == kGainId) return effect_->parameter(0);
    if (id == kBypassId) return bypass_.load(std::memory_order_relaxed) ? 1 : 0;
    if (id == kProgramId) return programValue(program_.load(std::memory_order_relaxed), kPrograms);
    return 0;
}

tresult Vst3Plugin::setNormalized(ParamID id, ParamValue value) {
    if (std::isnan(value)) return kInvalidArgument;
    value = held(value);
    if (id == kGainId) {
        effect_->setParameter(0, static_cast<float>(value));
    } else if (id == kBypassId) {
        bypass_.store(value >= 0.5, std::memory_order_relaxed);
    } else if (id == kProgramId) {
        selectProgram(programIndex(value, kPrograms));
    } else {
        return kInvalidArgument;
    }
    return kResultOk;
}

void Vst3Plugin::selectProgram(int program) {
    program_.store(program, std::memory_order_relaxed);
    effect_->setParameter(0, programGains_[program]);
    gainUnreported_.store(true, std::memory_order_release);
}

tresult Vst3Plugin::setComponentHandler(IComponentHandler* handler) {
    if (handler) handler->vtbl->addRef(handler);
    if (handler_) handler_->vtbl->release(handler_);
    handler_ = handler;
    return kResultOk;
}

IPlugView* Vst3Plugin::createView(const char* name) {
    if (!name || std::strcmp(name, kEditorViewName) != 0 || !effect_->hasEditor()) return nullptr;
    return Vst3View::create(this);
}

// ---- The editor's edits, to the host ----

void Vst3Plugin::onBeginEdit(int index) {
    if (index != 0) return;
    if (editorView_) editorView_->editBegun();
    if (handler_) handler_->vtbl->beginEdit(handler_, kGainId);
}

void Vst3Plugin::onAutomate(int index, float value) {
    if (index == 0 && handler_) handler_->vtbl->performEdit(handler_, kGainId, value);
}

void Vst3Plugin::onEndEdit(int index) {
    if (index == 0 && handler_) handler_->vtbl->endEdit(handler_, kGainId);
}
