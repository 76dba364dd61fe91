// The plug-in's editor: the panel bitmap with one vertical fader and a
// percent read-out, both bound to parameter 0.
#pragma once

#include <atomic>

#include "framework/aeffguieditor.h"
#include "toolkit/cview.h"

class CBitmap;
class CParamDisplay;
class CVerticalSlider;

class SDEditor : public AEffGUIEditor, public CControlListener {
public:
    explicit SDEditor(AudioEffect* effect);
    ~SDEditor() override;

    bool open(void* ptr) override;
    void close() override;
    // May arrive on the audio thread while the window opens or closes.
    void setParameter(VstInt32 index, float value) override;

    void valueChanged(CDrawContext* context, CControl* control) override;

private:
    // open() without its clean-up: false when the parent takes no window.
    bool buildWindow(void* ptr);

    CVerticalSlider* slider = nullptr;
    CParamDisplay* display = nullptr;
    CBitmap* background = nullptr;

    // The controls may be touched by setParameter only while controlsLive is
    // set; parameterCallsInside counts calls that may be touching them, so
    // close() can wait for those to leave before the controls go. The audio
    // thread never waits.
    std::atomic<bool> controlsLive{false};
    std::atomic<int> parameterCallsInside{0};
};
