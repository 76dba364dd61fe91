// The editor base for editors drawn with our toolkit: it reports its
// rectangle, holds the toolkit frame while the window is open, passes idle
// and keys to it, brackets user edits for the host, and keeps the host
// served while a control is dragged.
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

    // The toolkit's calls back into the editor.
    void beginEdit(long index) override;
    void endEdit(long index) override;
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
    uint32_t lastRedrawTicks = 0;
    bool firstRound = true;
};
