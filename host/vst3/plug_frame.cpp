/*
 * Plays the host's side of an editor window. A plug-in calls in through one of two faces, frame or
 * run loop, and each static entry point finds the owning PlugFrame from the face it was handed.
 * Registrations only fill lists; handlers run when the owner calls runOnce or a fire method.
 * Handlers are held as bare pointers, so a plug-in must unregister one before destroying it.
 */
#include "host/vst3/plug_frame.h"

#include <algorithm>

#include "host/vst3/platform/editor_frame.h"

namespace {

using FrameFace = Face<vst3::IPlugFrame, PlugFrame>;
using LoopFace = Face<vst3::IRunLoop, PlugFrame>;

}  // namespace

// The tables are static and shared by every frame; only the owner pointer in each face tells
// objects apart.
PlugFrame::PlugFrame(bool offerRunLoop) : frame_{nullptr, this}, loop_{nullptr, this}, offerRunLoop_(offerRunLoop) {
    static const vst3::IPlugFrameVtbl frameTable = {VST3_HOST_UNKNOWN(FrameFace), resizeView};
    static const vst3::IRunLoopVtbl loopTable = {VST3_HOST_UNKNOWN(LoopFace), registerEventHandler,
                                                 unregisterEventHandler, registerTimer, unregisterTimer};
    frame_.vtbl = &frameTable;
    loop_.vtbl = &loopTable;
}

// FUnknown is answered with frame_ whether or not a run loop is offered, so the object keeps one
// identity.
vst3::tresult PlugFrame::query(const vst3::TUID iid, void** obj) {
    if (offerRunLoop_ && vst3::sameUid(iid, vst3::iid::IRunLoop))
        return answer(iid, obj, &loop_, {vst3::iid::IRunLoop});
    return answer(iid, obj, &frame_, {vst3::iid::FUnknown, vst3::iid::IPlugFrame});
}

// The file list is copied only after the timers have run, so a descriptor registered by a timer
// handler is polled in the same round.
void PlugFrame::runOnce() {
    fireTimers();
    fireReadyFiles();
}

void PlugFrame::fireTimers() {
    // A handler may unregister itself or others while it runs.
    const std::vector<Timer> now = timers_;
    // Walks the copy but checks the live list: a timer removed by an earlier handler is skipped,
    // one added meanwhile waits for the next call. The interval plays no part in firing.
    for (const Timer& timer : now) {
        const bool still =
            std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.handler == timer.handler; });
        if (still) timer.handler->vtbl->onTimer(timer.handler);
    }
}

void PlugFrame::fireReadyFiles() {
    const std::vector<FileHandler> now = files_;
    for (const FileHandler& file : now) {
        const bool still =
            std::any_of(files_.begin(), files_.end(), [&](const FileHandler& f) { return f.handler == file.handler; });
        if (still && fileReadable(file.fd)) file.handler->vtbl->onFDIsSet(file.handler, file.fd);
    }
}

size_t PlugFrame::timerCount() const { return timers_.size(); }
size_t PlugFrame::fileHandlerCount() const { return files_.size(); }
// Unlike timerCount, this does not shrink when a timer is unregistered.
std::vector<uint64_t> PlugFrame::timerIntervals() const { return intervals_; }

vst3::tresult VST3_CALL PlugFrame::resizeView(vst3::IPlugFrame* self, vst3::IPlugView* view, vst3::ViewRect* size) {
    PlugFrame* f = FrameFace::of(self);
    // Kept local until the end, because onSize may call resizeView again and grow resizes; the
    // nested request is then recorded first.
    Resize made{size ? *size : vst3::ViewRect{}, vst3::kResultFalse, {}, false, vst3::kResultFalse};
    if (!view || !size) {
        ++f->misuses_;
        f->resizes.push_back(made);
        return vst3::kInvalidArgument;
    }
    if (!f->takeResizes) {
        f->resizes.push_back(made);
        return vst3::kResultFalse;
    }
    made.sizeAnswer = view->vtbl->getSize(view, &made.sizeShown);
    // Only width and height count: 0,0,400,300 against 10,10,410,310 is no difference, so onSize
    // is not called.
    const bool differs = made.sizeShown.right - made.sizeShown.left != size->right - size->left ||
                         made.sizeShown.bottom - made.sizeShown.top != size->bottom - size->top;
    if (differs) {
        if (f->beforeOnSize) f->beforeOnSize();
        made.onSizeCalled = true;
        vst3::ViewRect next = *size;
        made.onSizeAnswer = view->vtbl->onSize(view, &next);
    }
    f->resizes.push_back(made);
    return vst3::kResultOk;
}

vst3::tresult VST3_CALL PlugFrame::registerEventHandler(vst3::IRunLoop* self, vst3::IEventHandler* handler, int fd) {
    PlugFrame* f = LoopFace::of(self);
    if (!handler || fd < 0) {
        ++f->misuses_;
        return vst3::kInvalidArgument;
    }
    // One handler may be listed with several descriptors; unregistering it drops them all.
    f->files_.push_back(FileHandler{handler, fd});
    return vst3::kResultOk;
}

vst3::tresult VST3_CALL PlugFrame::unregisterEventHandler(vst3::IRunLoop* self, vst3::IEventHandler* handler) {
    PlugFrame* f = LoopFace::of(self);
    const auto gone = std::remove_if(f->files_.begin(), f->files_.end(),
                                     [&](const FileHandler& file) { return file.handler == handler; });
    if (gone == f->files_.end()) {
        ++f->misuses_;
        return vst3::kInvalidArgument;
    }
    f->files_.erase(gone, f->files_.end());
    return vst3::kResultOk;
}

vst3::tresult VST3_CALL PlugFrame::registerTimer(vst3::IRunLoop* self, vst3::ITimerHandler* handler, uint64_t ms) {
    PlugFrame* f = LoopFace::of(self);
    // A null handler is never stored, so it cannot match here and is refused below.
    const bool known =
        std::any_of(f->timers_.begin(), f->timers_.end(), [&](const Timer& t) { return t.handler == handler; });
    if (!handler || known) {
        ++f->misuses_;
        return vst3::kInvalidArgument;
    }
    f->timers_.push_back(Timer{handler, ms});
    f->intervals_.push_back(ms);
    return vst3::kResultOk;
}

vst3::tresult VST3_CALL PlugFrame::unregisterTimer(vst3::IRunLoop* self, vst3::ITimerHandler* handler) {
    PlugFrame* f = LoopFace::of(self);
    const auto gone =
        std::remove_if(f->timers_.begin(), f->timers_.end(), [&](const Timer& t) { return t.handler == handler; });
    if (gone == f->timers_.end()) {
        ++f->misuses_;
        return vst3::kInvalidArgument;
    }
    f->timers_.erase(gone, f->timers_.end());
    return vst3::kResultOk;
}
