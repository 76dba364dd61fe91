#include "aeffguieditor.h"

#include "audioeffectx.h"
#include "cframe.h"

namespace {

// During a drag: the pointer is polled this often, and the window redrawn at
// most this often, which keeps the loop from spinning and the screen current.
constexpr uint32_t kDragPollMs = 10;
constexpr uint32_t kRedrawRateMs = 30;

// A key as the host forwards it, in the toolkit's values. The toolkit knows
// one Control: the Mac's command key counts as it too.
CKeyEvent toolkitKey(const VstKeyCode& key) {
    CVirtualKey virtualKey = kVirtualKeyNone;
    switch (key.virt) {
        case VKEY_LEFT: virtualKey = kVirtualKeyLeft; break;
        case VKEY_UP: virtualKey = kVirtualKeyUp; break;
        case VKEY_RIGHT: virtualKey = kVirtualKeyRight; break;
        case VKEY_DOWN: virtualKey = kVirtualKeyDown; break;
        default: break;
    }
    long modifiers = 0;
    if (key.modifier & MODIFIER_SHIFT) modifiers |= kShift;
    if (key.modifier & MODIFIER_ALTERNATE) modifiers |= kAlt;
    if (key.modifier & (MODIFIER_COMMAND | MODIFIER_CONTROL)) modifiers |= kControl;
    return CKeyEvent{key.character, virtualKey, modifiers};
}

}  // namespace

AEffGUIEditor::AEffGUIEditor(AudioEffect* owner) : AEffEditor(owner) {}

AEffGUIEditor::~AEffGUIEditor() {
    for (CFrame* closed : closedFrames) delete closed;
}

void AEffGUIEditor::disposeFrame(CFrame* closed) {
    if (!closed) return;
    if (!closed->isDispatching()) {
        delete closed;
        return;
    }
    closed->requestClose();
    closedFrames.push_back(closed);
}

void AEffGUIEditor::releaseClosedFrame() {
    for (auto it = closedFrames.begin(); it != closedFrames.end();) {
        if ((*it)->isDispatching()) {
            ++it;
            continue;
        }
        delete *it;
        it = closedFrames.erase(it);
    }
}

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
    CFrame* current = frame;
    if (!current) return;
    current->handleEvents();
    releaseClosedFrame();
    // The input may have closed the window, or closed and opened it again.
    if (frame) frame->idle();
}

bool AEffGUIEditor::onKeyDown(VstKeyCode& keyCode) {
    const bool used = frame && frame->onKeyDown(toolkitKey(keyCode)) == 1;
    releaseClosedFrame();
    return used;
}

bool AEffGUIEditor::onKeyUp(VstKeyCode& keyCode) {
    const bool used = frame && frame->onKeyUp(toolkitKey(keyCode)) == 1;
    releaseClosedFrame();
    return used;
}

bool AEffGUIEditor::setDragsByEvents(bool byEvents) {
    drags = byEvents ? CDragMode::kEvents : CDragMode::kPolling;
    return true;
}

void AEffGUIEditor::beginEdit(long index) {
    if (effect) static_cast<AudioEffectX*>(effect)->beginEdit(static_cast<VstInt32>(index));
}

void AEffGUIEditor::endEdit(long index) {
    if (effect) static_cast<AudioEffectX*>(effect)->endEdit(static_cast<VstInt32>(index));
}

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
