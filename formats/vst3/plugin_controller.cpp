// IEditController: its slots, the controller's own state, the host's
// component handler that hears the editor's edits, and the editor's view.
// The parameters themselves are in plugin_parameters.cpp.
#include <cstring>

#include "formats/vst3/state_format.h"
#include "formats/vst3/stream_io.h"
#include "formats/vst3/vst3_plugin.h"
#include "formats/vst3/vst3_view.h"

using namespace vst3;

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
int32_t VST3_CALL getParameterCount(IEditController* e) { return self(e)->parameterCount(); }
tresult VST3_CALL getParameterInfo(IEditController* e, int32_t index, ParameterInfo* info) {
    return self(e)->parameterInfo(index, info);
}
tresult VST3_CALL getParamStringByValue(IEditController* e, ParamID id, ParamValue value, String128 out) {
    return self(e)->valueText(id, value, out);
}
tresult VST3_CALL getParamValueByString(IEditController* e, ParamID id, const char16* text, ParamValue* out) {
    return self(e)->textValue(id, text, out);
}
ParamValue VST3_CALL normalizedParamToPlain(IEditController* e, ParamID id, ParamValue value) {
    return self(e)->toPlain(id, value);
}
ParamValue VST3_CALL plainParamToNormalized(IEditController* e, ParamID id, ParamValue plain) {
    return self(e)->toNormalized(id, plain);
}
ParamValue VST3_CALL getParamNormalized(IEditController* e, ParamID id) { return self(e)->normalized(id); }
tresult VST3_CALL setParamNormalized(IEditController* e, ParamID id, ParamValue value) {
    return self(e)->setNormalized(id, value);
}
tresult VST3_CALL setComponentHandler(IEditController* e, IComponentHandler* handler) {
    return self(e)->setComponentHandler(handler);
}
IPlugView* VST3_CALL createView(IEditController* e, FIDString name) { return self(e)->createView(name); }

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
    // Nothing to read is an empty state, whether the stream says so with
    // success or not.
    const tresult first = stream->vtbl->read(stream, header, 1, &got);
    if (got == 0) return kResultOk;
    if (first != kResultOk || got != 1 || !readWhole(stream, header + 1, kStateHeaderSize - 1)) return kResultFalse;
    return controllerStateLength(header) == kControllerStateSize ? kResultOk : kResultFalse;
}

tresult Vst3Plugin::getControllerState(IBStream* stream) const {
    uint8_t bytes[kControllerStateSize];
    encodeControllerState(bytes);
    return writeWhole(stream, bytes, sizeof bytes) ? kResultOk : kResultFalse;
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
    if (index < 0 || static_cast<size_t>(index) >= parameters_) return;
    if (editorView_) editorView_->editBegun();
    if (handler_) handler_->vtbl->beginEdit(handler_, ambivell_vst3::effectParameterId(index));
}

void Vst3Plugin::onAutomate(int index, float value) {
    if (index >= 0 && static_cast<size_t>(index) < parameters_ && handler_)
        handler_->vtbl->performEdit(handler_, ambivell_vst3::effectParameterId(index), value);
}

void Vst3Plugin::onEndEdit(int index) {
    if (index >= 0 && static_cast<size_t>(index) < parameters_ && handler_)
        handler_->vtbl->endEdit(handler_, ambivell_vst3::effectParameterId(index));
}

bool Vst3Plugin::onSizeWindow(int width, int height) {
    return editorView_ && editorView_->editorWantsSize(width, height);
}
