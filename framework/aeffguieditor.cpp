#include "aeffguieditor.h"

#include "audioeffectx.h"
#include "cframe.h"

namespace {

// During a drag: the pointer is polled this often, and the window redrawn at
// most this often, which keeps the loop from spinning and the screen current.
constexpr uint32_t kDragPollMs = 10;
constexpr uint32_t kRedrawRateMs = 30;

}  // namespace

AEffGUIEditor::AEffGUIEditor(AudioEffect* owner) : AEffEditor(owner) {}

AEffGUIEditor::~AEffGUIEditor() = default;

bool AEffGUIEditor::getRect(ERect** ppRect) {
    *ppRect = &rect;
    return true;
}

bool AEffGUIEditor::open(void* ptr) {
    systemWindow = ptr;
    firstRound = true;
    return true;
}

void AEffGUIEditor::close() { systemWindow = nullptr; }

void AEffGUIEditor::idle() {
    if (!frame) return;
    frame->handleEvents();
    // The input may have closed the window.
    if (frame) frame->idle();
}

bool AEffGUIEditor::onKeyDown(VstKeyCode& keyCode) { return frame && frame->onKeyDown(keyCode) == 1; }

bool AEffGUIEditor::onKeyUp(VstKeyCode& keyCode) { return frame && frame->onKeyUp(keyCode) == 1; }

void AEffGUIEditor::beginEdit(long index) {
    if (effect) static_cast<AudioEffectX*>(effect)->beginEdit(static_cast<VstInt32>(index));
}

void AEffGUIEditor::endEdit(long index) {
    if (effect) static_cast<AudioEffectX*>(effect)->endEdit(static_cast<VstInt32>(index));
}

uint32_t AEffGUIEditor::getTicks() { return frame ? frame->getTicks() : 0; }

void AEffGUIEditor::doIdleStuff() {
    if (!frame) return;
    const uint32_t now = frame->getTicks();
    if (firstRound || now - lastRedrawTicks >= kRedrawRateMs) {
        firstRound = false;
        lastRedrawTicks = now;
        frame->idle();
    }
    if (effect) effect->masterIdle();
    if (frame) frame->sleep(kDragPollMs);
}
