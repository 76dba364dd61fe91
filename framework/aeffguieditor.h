// The editor base for editors drawn with our toolkit: it reports its
// rectangle, holds the toolkit frame while the window is open, passes idle
// and keys to it, brackets user edits for the host, and drags controls the
// way the adapter chose (editor_drag_request.h): by polling, keeping the host
// served meanwhile, unless asked for drags by events. It also keeps the
// window's scale (editor_scale_request.h): the derived editor sets `rect` in
// 1x pixels and builds its frame at getScale(); the host sees the rectangle
// at that scale, and a change of scale while the window is open rebuilds it.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/aeffeditor.h"
#include "toolkit/cframeeditor.h"

class CFrame;

class AEffGUIEditor : public AEffEditor, public CFrameEditor {
public:
    explicit AEffGUIEditor(AudioEffect* owner);
    ~AEffGUIEditor() override;

    // The rectangle at the current scale, in physical pixels.
    bool getRect(ERect** ppRect) override;
    // Records the host's parent window and settles the scale the window
    // opens at; a derived editor then builds its frame at getScale().
    bool open(void* ptr) override;
    // Forgets the parent window; a derived editor destroys its frame first.
    void close() override;
    // Takes the window's input, then redraws what changed.
    void idle() override;
    bool onKeyDown(VstKeyCode& keyCode) override;
    bool onKeyUp(VstKeyCode& keyCode) override;
    bool setDragsByEvents(bool byEvents) override;
    bool takesScale() const override { return true; }
    bool setScale(double scale) override;

    // The scale the window is (or would now be) drawn at: the host's, else
    // the system's, from 1 to 4.
    double getScale() const;

    // The toolkit's calls back into the editor.
    void beginEdit(long index) override;
    void endEdit(long index) override;
    CDragMode dragMode() const override { return drags; }
    void doIdleStuff() override;

protected:
    // Destroys a frame that is no longer published; one closed while it is
    // handling input (a host may close the editor from its callbacks during
    // a drag or a key) goes once the handling has returned.
    void disposeFrame(CFrame* closed);

    // In 1x pixels; set by the derived editor.
    ERect rect{0, 0, 0, 0};
    CFrame* frame = nullptr;

private:
    void releaseClosedFrame();
    ERect rectAt(double scale) const;
    // Tells the host the window's size at scale unless it knows it already.
    void announceSize(double scale);
    // The window goes and comes back at the current scale, in its parent.
    void rebuildWindow();
    // While open, the system's scale as it is now, looked at no more often
    // than its clock allows.
    void followSystemScale();

    double hostScale = 0.0;    // 0 until the host says one
    double windowScale = 1.0;  // the open window's
    ERect reportedRect{0, 0, 0, 0};
    bool sizeReported = false;  // reportedRect holds what the host last saw
    uint32_t lastScaleCheck = 0;
    bool scaleCheckStarted = false;

    std::vector<CFrame*> closedFrames;
    CDragMode drags = CDragMode::kPolling;
    uint32_t lastRedrawTicks = 0;
    bool firstRound = true;
};
