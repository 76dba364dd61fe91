#include "formats/vst3/vst3_view.h"

#include <cstring>
#include <new>

#include "formats/core/editor_key.h"
#include "formats/vst3/vst3_plugin.h"

using namespace vst3;

namespace {

// Hosts idle editors every 10 to 50 ms; each tick takes the moves of a drag.
constexpr uint32_t kIdlePeriodMs = 16;

}  // namespace

IPlugView* Vst3View::create(Vst3Plugin* plugin) {
    auto* view = new (std::nothrow) Vst3View(plugin);
    // The host gets the address of the face, not of the object; from finds the way back through
    // its owner field.
    return view ? reinterpret_cast<IPlugView*>(&view->view_) : nullptr;
}

Vst3View::Vst3View(Vst3Plugin* plugin)
    : view_{&kViewTable, this},
      scaleSupport_{&kScaleSupportTable, this},
      timerHandler_{&kTimerHandlerTable, this},
      plugin_(plugin) {
    plugin_->addRef();
}

Vst3View::~Vst3View() {
    // A host that releases without removed gets the same clean-up.
    removed();
    setFrame(nullptr);
    // Comes last because removed still reaches the effect through the plug-in.
    plugin_->release();
}

tresult Vst3View::queryInterface(const TUID iid, void** obj) {
    if (!obj) return kInvalidArgument;
    if (sameUid(iid, iid::FUnknown) || sameUid(iid, iid::IPlugView)) {
        addRef();
        *obj = &view_;
        return kResultOk;
    }
    if (sameUid(iid, iid::IPlugViewContentScaleSupport)) {
        addRef();
        *obj = &scaleSupport_;
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32_t Vst3View::addRef() { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32_t Vst3View::release() {
    uint32_t count = references_.load(std::memory_order_relaxed);
    // A failed exchange reloads count, so the loop retries with the current value. Stopping at
    // zero keeps a surplus release from wrapping the counter.
    while (count > 0 && !references_.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel)) {
    }
    if (count == 1) delete this;
    return count > 0 ? count - 1 : 0;
}

tresult Vst3View::editorRect(ViewRect* rect) const {
    int width = 0, height = 0;
    if (!plugin_->effect().editorSize(&width, &height)) return kResultFalse;
    *rect = {0, 0, width, height};
    return kResultOk;
}

tresult Vst3View::size(ViewRect* rect) const {
    if (!rect) return kInvalidArgument;
    // Inside our resizeView a host compares the size it shows with the one
    // asked for, and calls onSize when they differ.
    if (inResizeView_ && keyWindow_) {
        *rect = {0, 0, shownWidth_, shownHeight_};
        return kResultOk;
    }
    return editorRect(rect);
}

tresult Vst3View::checkSize(ViewRect* rect) const {
    if (!rect) return kInvalidArgument;
    ViewRect ours;
    if (editorRect(&ours) != kResultOk) return kResultFalse;
    rect->right = rect->left + ours.right;
    rect->bottom = rect->top + ours.bottom;
    return kResultTrue;
}

// The one place the window changes its size, as hosts expect.
tresult Vst3View::onSize(const ViewRect* rect) {
    ViewRect ours;
    if (!rect || editorRect(&ours) != kResultOk) return kInvalidArgument;
    if (rect->right - rect->left != ours.right || rect->bottom - rect->top != ours.bottom) return kResultFalse;
    if (keyWindow_ && (shownWidth_ != ours.right || shownHeight_ != ours.bottom)) {
        keyWindow_->resize(ours.right, ours.bottom);
        shownWidth_ = ours.right;
        shownHeight_ = ours.bottom;
    }
    return kResultOk;
}

tresult Vst3View::setScale(float factor) {
    // The effect refuses bad factors and changes nothing then; an open
    // editor asks for its new size on the way (editorWantsSize).
    return plugin_->effect().setEditorScale(factor) ? kResultTrue : kResultFalse;
}

bool Vst3View::editorWantsSize(int width, int height) {
    if (!keyWindow_ || !frame_ || inResizeView_) return false;
    if (width == shownWidth_ && height == shownHeight_) return true;
    ViewRect wanted{0, 0, width, height};
    // The host may let go of the view from inside.
    addRef();
    inResizeView_ = true;
    const tresult answer = frame_->vtbl->resizeView(frame_, reinterpret_cast<IPlugView*>(&view_), &wanted);
    inResizeView_ = false;
    release();
    return answer == kResultOk;
}

tresult Vst3View::setFrame(IPlugFrame* frame) {
    // Taking the new reference first keeps the frame alive when the host sets the same one again.
    if (frame) frame->vtbl->addRef(frame);
    if (frame_) frame_->vtbl->release(frame_);
    frame_ = frame;
    return kResultOk;
}

tresult Vst3View::attached(void* parent, const char* type) {
    if (!parent || !type || std::strcmp(type, kNativeViewType) != 0) return kInvalidArgument;
    if (attached_ || !plugin_->claimEditor(this)) return kResultFalse;
    HostedEffect& effect = plugin_->effect();
    int width = 0, height = 0;
    try {
        if (effect.editorSize(&width, &height) && startTimer()) {
            keyWindow_ = platform::createKeyWindow(parent, width, height,
                                                   [this](bool down, const CKeyEvent& key) { onKey(down, key); });
            shownWidth_ = width;
            shownHeight_ = height;
            if (keyWindow_ && effect.openEditor(keyWindow_->handle())) {
                attached_ = true;
                return kResultOk;
            }
        }
    } catch (...) {
        // Out of memory: nothing unwinds into the host, nothing stays open.
        effect.closeEditor();
    }
    keyWindow_.reset();
    stopTimer();
    plugin_->releaseEditor(this);
    return kResultFalse;
}

tresult Vst3View::removed() {
    if (!attached_) return kResultFalse;
    // Cleared first, so a nested call to removed returns at once. The editor then closes before
    // the window it lives in is destroyed.
    attached_ = false;
    stopTimer();
    plugin_->effect().closeEditor();
    keyWindow_.reset();
    plugin_->releaseEditor(this);
    return kResultOk;
}

bool Vst3View::startTimer() {
    if (platform::hasOwnTimer()) {
        ownTimer_ = platform::startTimer(kIdlePeriodMs, [this] { onTimer(); });
        return ownTimer_ != nullptr;
    }
    if (!frame_) return false;
    void* loop = nullptr;
    // A successful query hands over a reference, which stopTimer gives back, or the failure branch
    // below.
    if (frame_->vtbl->queryInterface(frame_, iid::IRunLoop.bytes, &loop) != kResultOk || !loop) return false;
    runLoop_ = static_cast<IRunLoop*>(loop);
    auto* handler = reinterpret_cast<ITimerHandler*>(&timerHandler_);
    if (runLoop_->vtbl->registerTimer(runLoop_, handler, kIdlePeriodMs) != kResultOk) {
        runLoop_->vtbl->release(runLoop_);
        runLoop_ = nullptr;
        return false;
    }
    return true;
}

void Vst3View::stopTimer() {
    ownTimer_.reset();
    if (!runLoop_) return;
    IRunLoop* loop = runLoop_;
    // Forgotten before calling out, so a nested stopTimer cannot unregister or release it twice.
    runLoop_ = nullptr;
    loop->vtbl->unregisterTimer(loop, reinterpret_cast<ITimerHandler*>(&timerHandler_));
    loop->vtbl->release(loop);
}

void Vst3View::onTimer() {
    // A host that runs its loop from one of our callbacks (or a timer that
    // fires again) must not enter the editor's idle again.
    if (!attached_ || inIdle_) return;
    // The host may let go of the view from inside (a nested loop).
    addRef();
    inIdle_ = true;
    if (keyWindow_) keyWindow_->deliverKeys();
    // Tested again because delivering a key may have led to removed.
    if (attached_) plugin_->effect().idleEditor();
    inIdle_ = false;
    // May delete the view, so no member can be touched after it.
    release();
}

void Vst3View::onKey(bool down, const CKeyEvent& key) {
    if (attached_) plugin_->effect().editorKey(down, vstKeyOf(key));
}

void Vst3View::editBegun() {
    if (attached_ && keyWindow_) keyWindow_->takeFocus();
}
