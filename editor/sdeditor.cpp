#include "sdeditor.h"

#include <memory>
#include <thread>

#include "audioeffect.h"
#include "bitmap_ids.h"
#include "cbitmap.h"
#include "cframe.h"
#include "cparamdisplay.h"
#include "cslider.h"
#include "editor_factory.h"
#include "percent_text.h"
#include "scaled_art.h"

namespace {

enum BitmapId : long {
    kBackgroundId = AMBIVELL_PANEL_BITMAP,
    kFaderBodyId = AMBIVELL_FADER_BODY_BITMAP,
    kFaderHandleId = AMBIVELL_FADER_HANDLE_BITMAP,
};

constexpr long kFaderX = 173;
constexpr long kFaderY = 85;
constexpr float kFaderDefault = 0.75f;
const CRect kDisplayRect(165, 251, 195, 265);

// This function's hold on a bitmap, given up with forget() however it ends.
struct ForgetBitmap {
    void operator()(CBitmap* bitmap) const { bitmap->forget(); }
};
using BitmapHold = std::unique_ptr<CBitmap, ForgetBitmap>;

// A bitmap drawn afresh at a scale, standing for the 1x one in the layout.
BitmapHold scaledBitmap(const CBitmap& unscaled, ScaledPicture picture) {
    return BitmapHold(new CBitmap(unscaled.getWidth(), unscaled.getHeight(), picture.width, picture.height,
                                  std::move(picture.pixels)));
}

}  // namespace

AEffEditor* createEditor(AudioEffect* effect) { return new SDEditor(effect); }

SDEditor::SDEditor(AudioEffect* owner) : AEffGUIEditor(owner) {
    background = new CBitmap(kBackgroundId);
    rect.top = 0;
    rect.left = 0;
    rect.bottom = static_cast<int16_t>(background->getHeight());
    rect.right = static_cast<int16_t>(background->getWidth());
}

SDEditor::~SDEditor() {
    // A host may destroy the effect with the window still open.
    if (frame) close();
    if (background) background->forget();
    background = nullptr;
}

bool SDEditor::open(void* ptr) {
    // A second open without a close would leave the first window behind.
    if (frame) close();
    AEffGUIEditor::open(ptr);
    // Out of memory on the way, whatever was made goes with the holds below
    // and the editor stays closed; the dispatcher answers the host.
    try {
        if (buildWindow(ptr)) return true;
    } catch (...) {
        slider = nullptr;
        display = nullptr;
        AEffGUIEditor::close();
        throw;
    }
    slider = nullptr;
    display = nullptr;
    AEffGUIEditor::close();
    return false;
}

bool SDEditor::buildWindow(void* ptr) {
    BitmapHold body(new CBitmap(kFaderBodyId));
    BitmapHold handle(new CBitmap(kFaderHandleId));

    const double scale = getScale();
    CRect size(0, 0, background->getWidth(), background->getHeight());
    auto newFrame = std::make_unique<CFrame>(size, ptr, this, scale);
    // No window in this parent: report it and stay closed.
    if (!newFrame->isOpen()) return false;
    if (scale == 1.0) {
        newFrame->setBackground(background);
    } else {
        // The 1x bitmaps keep the layout; what shows is drawn at the scale.
        BitmapHold panel = scaledBitmap(*background, drawPanelAt(scale));
        newFrame->setBackground(panel.get());
        body = scaledBitmap(*body, drawFaderBodyAt(scale, kFaderX, kFaderY));
        handle = scaledBitmap(*handle, drawFaderHandleAt(scale, kFaderX + 1));
    }

    const long minPos = kFaderY;
    const long maxPos = kFaderY + body->getHeight() - handle->getHeight() - 1;
    const CPoint point(0, 0);
    const CPoint offset(1, 0);
    size = CRect(kFaderX, kFaderY, kFaderX + body->getWidth(), kFaderY + body->getHeight());
    auto newSlider =
        std::make_unique<CVerticalSlider>(size, this, 0, minPos, maxPos, handle.get(), body.get(), point, kBottom);
    newSlider->setOffsetHandle(offset);
    newSlider->setValue(effect->getParameter(0));
    newSlider->setDefaultValue(kFaderDefault);
    newFrame->addView(newSlider.get());
    slider = newSlider.release();

    auto newDisplay = std::make_unique<CParamDisplay>(kDisplayRect, nullptr, 1);
    newDisplay->setFont(kNormalFontSmall);
    newDisplay->setFontColor(kWhiteCColor);
    newDisplay->setBackColor(kBlackCColor);
    newDisplay->setFrameColor(kBlueCColor);
    newDisplay->setValue(effect->getParameter(0));
    newDisplay->setStringConvert(percentToString);
    newFrame->addView(newDisplay.get());
    display = newDisplay.release();

    // The fader keeps its own holds on the body and the handle.
    body.reset();
    handle.reset();

    // The window shows the whole panel from the start, not from the first idle.
    newFrame->idle();

    // Published last: a parameter change finds either no controls or
    // finished ones.
    frame = newFrame.release();
    controlsLive.store(true, std::memory_order_seq_cst);
    return true;
}

void SDEditor::close() {
    // Unpublish first, then wait for parameter calls already inside to
    // leave; none can enter after this.
    controlsLive.store(false, std::memory_order_seq_cst);
    while (parameterCallsInside.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();

    CFrame* oldFrame = frame;
    frame = nullptr;
    disposeFrame(oldFrame);
    slider = nullptr;
    display = nullptr;
    AEffGUIEditor::close();
}

void SDEditor::setParameter(VstInt32 index, float /*value*/) {
    if (index != 0) return;
    // With no window this touches nothing, so it need not announce itself:
    // the audio thread's automation then costs no fenced read-modify-write.
    if (!controlsLive.load(std::memory_order_acquire)) return;
    parameterCallsInside.fetch_add(1, std::memory_order_seq_cst);
    if (controlsLive.load(std::memory_order_seq_cst)) {
        // Both take what the effect holds now, not the value passed in.
        if (slider) slider->setValue(effect->getParameter(index));
        if (display) display->setValue(effect->getParameter(index));
    }
    parameterCallsInside.fetch_sub(1, std::memory_order_seq_cst);
}

void SDEditor::valueChanged(CDrawContext* /*context*/, CControl* control) {
    if (!control || control->getTag() != 0) return;
    effect->setParameterAutomated(static_cast<VstInt32>(control->getTag()), control->getValue());
    control->setDirty();
}
