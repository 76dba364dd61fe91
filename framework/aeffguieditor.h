// The editor base for editors drawn with our toolkit: it reports its
// rectangle, holds the toolkit frame while the window is open and receives
// the effect's parameter changes.
#pragma once

#include "aeffeditor.h"

class CFrame;

class AEffGUIEditor : public AEffEditor {
public:
    explicit AEffGUIEditor(AudioEffect* owner) : AEffEditor(owner) {}

    // The effect passes every parameter change on to its editor.
    virtual void setParameter(VstInt32 /*index*/, float /*value*/) {}

    bool getRect(ERect** ppRect) override {
        *ppRect = &rect;
        return true;
    }

protected:
    ERect rect{0, 0, 0, 0};
    CFrame* frame = nullptr;
};
