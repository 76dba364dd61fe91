// The view's three faces: IPlugView for the host, its content scale support
// (whose FUnknown slots are the view's), and the timer handler the host's run
// loop calls (whose references count on the view).
#include <cstring>

#include "formats/vst3/vst3_view.h"

using namespace vst3;

namespace {

// Works for all three faces because each starts with the same Face layout, the table and then the
// owner. The pointer must be one the view handed out itself, never the address of the Vst3View.
Vst3View* self(const void* face) { return Vst3View::from(face); }

tresult VST3_CALL queryInterface(IPlugView* v, const TUID iid, void** obj) { return self(v)->queryInterface(iid, obj); }
uint32_t VST3_CALL addRef(IPlugView* v) { return self(v)->addRef(); }
uint32_t VST3_CALL release(IPlugView* v) { return self(v)->release(); }

// Answers without the view, by the same comparison that attached makes again before it opens
// anything; a null type is simply unsupported.
tresult VST3_CALL isPlatformTypeSupported(IPlugView* /*v*/, FIDString type) {
    return type && std::strcmp(type, kNativeViewType) == 0 ? kResultTrue : kResultFalse;
}
tresult VST3_CALL attached(IPlugView* v, void* parent, FIDString type) { return self(v)->attached(parent, type); }
tresult VST3_CALL removed(IPlugView* v) { return self(v)->removed(); }
// The host keeps wheel and keys; ours come through the key window.
tresult VST3_CALL onWheel(IPlugView* /*v*/, float /*distance*/) { return kResultFalse; }
tresult VST3_CALL onKeyDown(IPlugView* /*v*/, char16 /*key*/, int16_t /*code*/, int16_t /*modifiers*/) {
    return kResultFalse;
}
tresult VST3_CALL onKeyUp(IPlugView* /*v*/, char16 /*key*/, int16_t /*code*/, int16_t /*modifiers*/) {
    return kResultFalse;
}
// While the view is inside its own resizeView call this reports the size still shown, not the new
// one.
tresult VST3_CALL getSize(IPlugView* v, ViewRect* rect) { return self(v)->size(rect); }
tresult VST3_CALL onSize(IPlugView* v, ViewRect* rect) { return self(v)->onSize(rect); }
tresult VST3_CALL onFocus(IPlugView* /*v*/, TBool /*state*/) { return kResultOk; }
tresult VST3_CALL setFrame(IPlugView* v, IPlugFrame* frame) { return self(v)->setFrame(frame); }
// The user cannot drag the size. It follows the editor's scale alone: editorWantsSize asks the
// frame, and the host answers through onSize.
tresult VST3_CALL canResize(IPlugView* /*v*/) { return kResultFalse; }
// Keeps the left and top edges and overwrites right and bottom with the editor's current size.
tresult VST3_CALL checkSizeConstraint(IPlugView* v, ViewRect* rect) { return self(v)->checkSize(rect); }

// Asking this face for FUnknown yields the IPlugView face, so both count as one object to the
// host.
tresult VST3_CALL scaleQueryInterface(IPlugViewContentScaleSupport* s, const TUID iid, void** obj) {
    return self(s)->queryInterface(iid, obj);
}
uint32_t VST3_CALL scaleAddRef(IPlugViewContentScaleSupport* s) { return self(s)->addRef(); }
uint32_t VST3_CALL scaleRelease(IPlugViewContentScaleSupport* s) { return self(s)->release(); }
tresult VST3_CALL setContentScaleFactor(IPlugViewContentScaleSupport* s, float factor) {
    return self(s)->setScale(factor);
}

// Unlike the scale face, the timer handler has an identity of its own: FUnknown gives back this
// same face, and the view's interfaces cannot be reached from it, nor it from them.
tresult VST3_CALL timerQueryInterface(ITimerHandler* t, const TUID iid, void** obj) {
    if (!obj) return kInvalidArgument;
    if (sameUid(iid, iid::FUnknown) || sameUid(iid, iid::ITimerHandler)) {
        // A run loop that keeps the handler thereby keeps the whole view alive.
        self(t)->addRef();
        *obj = t;
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}
uint32_t VST3_CALL timerAddRef(ITimerHandler* t) { return self(t)->addRef(); }
uint32_t VST3_CALL timerRelease(ITimerHandler* t) { return self(t)->release(); }
// The view's onTimer ignores nested calls and holds a reference while it runs, so the host may
// release the view from inside.
void VST3_CALL onTimer(ITimerHandler* t) { self(t)->onTimer(); }

}  // namespace

// The slots are filled by position and must keep the order of IPlugViewVtbl. Swapping two of the
// same signature, such as addRef and release, would still compile.
const IPlugViewVtbl kViewTable = {
    queryInterface,
    addRef,
    release,
    isPlatformTypeSupported,
    attached,
    removed,
    onWheel,
    onKeyDown,
    onKeyUp,
    getSize,
    onSize,
    onFocus,
    setFrame,
    canResize,
    checkSizeConstraint,
};

const IPlugViewContentScaleSupportVtbl kScaleSupportTable = {scaleQueryInterface, scaleAddRef, scaleRelease,
                                                             setContentScaleFactor};

// Vst3View::startTimer registers the face with this table at the host's run loop, only where the
// platform has no timer of its own.
const ITimerHandlerVtbl kTimerHandlerTable = {timerQueryInterface, timerAddRef, timerRelease, onTimer};
