// Views and controls. Every view lives in a frame, in the frame's
// coordinates; the frame owns its views and draws the ones that changed.
#pragma once

#include <atomic>

#include "toolkit/cgeometry.h"
#include "toolkit/cinput.h"

class CDrawContext;
class CFrame;
class CControl;

class CView {
public:
    explicit CView(const CRect& viewSize) : size(viewSize) {}
    virtual ~CView() = default;
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    virtual void draw(CDrawContext* /*context*/) { setDirty(false); }
    virtual void onMouseDown(CDrawContext* /*context*/, const CPoint& /*where*/, long /*buttons*/) {}
    // While the view holds the frame's pointer capture (CFrame::captureMouse):
    // the pointer moved, or a button was let go, with the buttons and
    // modifiers held now.
    virtual void onMouseMoved(CDrawContext* /*context*/, const CPoint& /*where*/, long /*buttons*/) {}
    virtual void onMouseUp(CDrawContext* /*context*/, const CPoint& /*where*/, long /*buttons*/) {}
    // The capture ends without a release: the frame is going.
    virtual void onMouseCancel() {}
    // 1 when the key was used, -1 when not.
    virtual long onKeyDown(const CKeyEvent& /*key*/) { return -1; }
    virtual long onKeyUp(const CKeyEvent& /*key*/) { return -1; }

    // Dirty views are redrawn at the frame's next idle.
    virtual bool isDirty() const { return dirty.load(std::memory_order_relaxed); }
    virtual void setDirty(bool state = true) { dirty.store(state, std::memory_order_relaxed); }

    const CRect& getViewSize() const { return size; }
    CFrame* getFrame() const { return frame; }
    void attachTo(CFrame* owner) { frame = owner; }

protected:
    CRect size;
    CFrame* frame = nullptr;

private:
    std::atomic<bool> dirty{true};
};

class CControlListener {
public:
    // The user changed control; context may be null.
    virtual void valueChanged(CDrawContext* context, CControl* control) = 0;
    // A press with modifiers, before the control handles it; nonzero when
    // the listener took care of it.
    virtual long controlModifierClicked(CDrawContext* /*context*/, CControl* /*control*/, long /*button*/) { return 0; }

protected:
    ~CControlListener() = default;
};

// A view with a value from 0 to 1. The value may be set from any thread (a
// host's automation arrives on its audio thread), so it is an atomic and
// setting it does nothing else; drawing happens later on the UI thread.
class CControl : public CView {
public:
    CControl(const CRect& viewSize, CControlListener* controlListener = nullptr, long controlTag = 0)
        : CView(viewSize), listener(controlListener), tag(controlTag) {}

    virtual void setValue(float newValue) { storedValue.store(newValue, std::memory_order_relaxed); }
    virtual float getValue() const { return storedValue.load(std::memory_order_relaxed); }
    void setDefaultValue(float newValue) { defaultValue = newValue; }
    long getTag() const { return tag; }

    // Changed since last drawn, or marked.
    bool isDirty() const override { return CView::isDirty() || getValue() != drawnValue; }

    // The start and end of a user edit, passed to the frame's editor.
    void beginEdit();
    void endEdit();

protected:
    // For draw(): the value to draw, remembered as the one on screen.
    float takeValueToDraw();
    // Control-click (exactly the left button and Control): the value goes
    // to the default inside one edit. True when it did.
    bool checkDefaultValue(CDrawContext* context, long buttons);

    CControlListener* listener;
    long tag;

private:
    std::atomic<float> storedValue{0.0f};
    float drawnValue = -1.0f;  // UI thread only; -1 is never a value on screen
    float defaultValue = 0.5f;
};
