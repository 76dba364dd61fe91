// The frame a host gives an editor view: resizeView recorded (and taken, when
// the test says so, as hosts take it: the view's size asked, then onSize
// with the new one when they differ), and on Linux
// the host's run loop on the same object (IRunLoop), whose timers and file
// handlers run only when the host's loop says so. Like some hosts' frames,
// it keeps no reference to the handlers it is given.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host/vst3/host_object.h"

class PlugFrame : public HostObject {
public:
    // offerRunLoop: whether queryInterface answers IRunLoop.
    explicit PlugFrame(bool offerRunLoop);
    vst3::IPlugFrame* frame() { return frame_.as(); }
    vst3::tresult query(const vst3::TUID iid, void** obj);

    // One round of the host's loop: every timer registered now fires once,
    // then every file handler whose descriptor has something to read.
    void runOnce();
    void fireTimers();
    void fireReadyFiles();

    size_t timerCount() const;
    size_t fileHandlerCount() const;
    // The intervals asked for, in order of registration.
    std::vector<uint64_t> timerIntervals() const;
    int resizeRequests() const { return static_cast<int>(resizes.size()); }

    // Whether resizeView takes the size the view asks for.
    bool takeResizes = false;
    struct Resize {
        vst3::ViewRect asked;
        vst3::tresult sizeAnswer;  // getSize inside the call (taken ones only)
        vst3::ViewRect sizeShown;
        bool onSizeCalled;
        vst3::tresult onSizeAnswer;
    };
    std::vector<Resize> resizes;
    // Runs inside a taken resizeView just before onSize, if set.
    std::function<void()> beforeOnSize;
    // Calls that make no sense: unregistering what is not registered,
    // registering twice, null handlers.
    int misuses() const { return misuses_; }

private:
    using FrameFace = Face<vst3::IPlugFrame, PlugFrame>;
    using LoopFace = Face<vst3::IRunLoop, PlugFrame>;
    static vst3::tresult VST3_CALL resizeView(vst3::IPlugFrame* self, vst3::IPlugView* view, vst3::ViewRect* size);
    static vst3::tresult VST3_CALL registerEventHandler(vst3::IRunLoop* self, vst3::IEventHandler* handler, int fd);
    static vst3::tresult VST3_CALL unregisterEventHandler(vst3::IRunLoop* self, vst3::IEventHandler* handler);
    static vst3::tresult VST3_CALL registerTimer(vst3::IRunLoop* self, vst3::ITimerHandler* handler, uint64_t ms);
    static vst3::tresult VST3_CALL unregisterTimer(vst3::IRunLoop* self, vst3::ITimerHandler* handler);

    struct Timer {
        vst3::ITimerHandler* handler;
        uint64_t ms;
    };
    struct FileHandler {
        vst3::IEventHandler* handler;
        int fd;
    };

    FrameFace frame_;
    LoopFace loop_;
    bool offerRunLoop_;
    std::vector<Timer> timers_;
    std::vector<FileHandler> files_;
    std::vector<uint64_t> intervals_;
    int misuses_ = 0;
};
