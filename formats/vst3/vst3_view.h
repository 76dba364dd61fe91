// The editor's view as a VST 3 host holds it: the effect's own editor,
// embedded in the host's window inside a key window of ours, at the editor's
// size for its scale (the host's content scale factor, else the system's).
// Its idle time comes from a timer of our own where the system
// has one (Windows) and from the host's run loop elsewhere (Linux): without
// either the view cannot be attached.
//
// A view holds a reference to its instance. Only one view at a time has the
// editor open; others can still be asked their size.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "toolkit/platform.h"
#include "abi/vst3.h"

class Vst3Plugin;

class Vst3View {
public:
    // A new view with one reference; null when out of memory.
    static vst3::IPlugView* create(Vst3Plugin* plugin);

    struct Face {
        const void* vtbl;
        Vst3View* owner;
    };
    static Vst3View* from(const void* face) { return static_cast<const Face*>(face)->owner; }

    vst3::tresult queryInterface(const vst3::TUID iid, void** obj);
    uint32_t addRef();
    uint32_t release();

    vst3::tresult attached(void* parent, const char* type);
    vst3::tresult removed();
    vst3::tresult size(vst3::ViewRect* rect) const;
    vst3::tresult checkSize(vst3::ViewRect* rect) const;
    vst3::tresult onSize(const vst3::ViewRect* rect);
    vst3::tresult setFrame(vst3::IPlugFrame* frame);
    vst3::tresult setScale(float factor);
    void onTimer();
    // An edit has begun in the editor: the arrow keys go to it from now on.
    void editBegun();
    // The open editor wants its window at this size (a new scale): the host
    // is asked through its frame and resizes us through onSize. True when it
    // took the size.
    bool editorWantsSize(int width, int height);

private:
    explicit Vst3View(Vst3Plugin* plugin);
    ~Vst3View();

    // The editor's size at its current scale.
    vst3::tresult editorRect(vst3::ViewRect* rect) const;
    bool startTimer();
    void stopTimer();
    void onKey(bool down, const CKeyEvent& key);

    Face view_;
    Face scaleSupport_;
    Face timerHandler_;
    std::atomic<uint32_t> references_{1};
    Vst3Plugin* plugin_;
    vst3::IPlugFrame* frame_ = nullptr;
    vst3::IRunLoop* runLoop_ = nullptr;  // while our timer is registered there
    std::unique_ptr<platform::Timer> ownTimer_;
    std::unique_ptr<platform::KeyWindow> keyWindow_;
    // The key window's size: what the host shows of us.
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    bool attached_ = false;
    bool inIdle_ = false;
    bool inResizeView_ = false;
};

// The view's parent window type on this system (platform/view_type_*.cpp).
extern const char* const kNativeViewType;

extern const vst3::IPlugViewVtbl kViewTable;
extern const vst3::IPlugViewContentScaleSupportVtbl kScaleSupportTable;
extern const vst3::ITimerHandlerVtbl kTimerHandlerTable;
