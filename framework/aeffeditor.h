// The editor base the dispatcher talks to: rectangle, open, close, idle and
// keys. A plug-in's editor derives from it (usually through AEffGUIEditor).
#pragma once

#include "abi/vst2.h"

class AudioEffect;

class AEffEditor {
public:
    // Registers itself as the effect's editor.
    explicit AEffEditor(AudioEffect* effect);
    // Withdraws the registration if it still stands, as when a derived
    // editor's construction fails.
    virtual ~AEffEditor();

    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    // Stores a pointer to the editor's own rectangle; false when there is none.
    virtual bool getRect(ERect** rect) {
        *rect = nullptr;
        return false;
    }
    virtual bool open(void* ptr) {
        systemWindow = ptr;
        return false;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual bool isOpen() { return systemWindow != nullptr; }
    virtual void idle() {}
    virtual bool onKeyDown(VstKeyCode& /*keyCode*/) { return false; }
    virtual bool onKeyUp(VstKeyCode& /*keyCode*/) { return false; }
    virtual bool setKnobMode(VstInt32 /*mode*/) { return false; }
    // The adapter's choice of how controls are dragged
    // (editor_drag_request.h); false when this editor has no such choice.
    virtual bool setDragsByEvents(bool /*byEvents*/) { return false; }
    // The host's scale for the window (editor_scale_request.h): true when
    // the editor takes it. takesScale() says whether it ever does.
    virtual bool takesScale() const { return false; }
    virtual bool setScale(double /*scale*/) { return false; }
    // The effect passes every parameter change on to its editor; this may
    // arrive on the audio thread.
    virtual void setParameter(VstInt32 /*index*/, float /*value*/) {}

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};
