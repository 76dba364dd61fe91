// The editor base for editors drawn with our toolkit: it reports its
// rectangle, holds the toolkit frame while the window is open, passes idle
// and keys to it, brackets user edits for the host, and drags controls the
// way the adapter chose (editor_drag_request.h): by polling, keeping the host
// served meanwhile, unless asked for drags by events.
#pragma once

#include <cstdint>
#include <vector>

#include "aeffeditor.h"
#include "cframeeditor.h"

class CFrame;

class AEffGUIEditor : public AEffEditor, public CFrameEditor {
public:
    explicit AEffGUIEditor(AudioEffect* owner);
    ~AEffGUIEditor() override;

    bool getRect(ERect** ppRect) override;
    // Records the host's parent window; a derived editor builds its frame.
    bool open(void* ptr) override;
    // Forgets the parent window; a derived editor destroys its frame first.
    void close() override;
    // Takes the window's input, then redraws what changed.
    void idle() override;
    bool onKeyDown(VstKeyCode& keyCode) override;
    bool onKeyUp(VstKeyCode& keyCode) override;
    bool setDragsByEvents(bool byEvents) override;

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

    ERect rect{0, 0, 0, 0};
    CFrame* frame = nullptr;

private:
    void releaseClosedFrame();

    std::vector<CFrame*> closedFrames;
    CDragMode drags = CDragMode::kPolling;
    uint32_t lastRedrawTicks = 0;
    bool firstRound = true;
};
