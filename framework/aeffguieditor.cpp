#include "framework/aeffguieditor.h"

#include <algorithm>
#include <cstdint>

#include "framework/audioeffectx.h"
#include "toolkit/cframe.h"
#include "framework/editor_scale_request.h"
#include "toolkit/platform.h"

namespace {

// During a drag: the pointer is polled this often, and the window redrawn at
// most this often, which keeps the loop from spinning and the screen current.
constexpr uint32_t kDragPollMs = 10;
constexpr uint32_t kRedrawRateMs = 30;
// How often an open window asks the system for its scale, where it must ask.
constexpr uint32_t kScaleCheckMs = 500;

// The system's word, kept within what the editor draws at.
double systemScaleFor(void* parent) {
    const double s = platform::systemScale(parent);
    if (!(s >= kEditorMinScale)) return kEditorMinScale;  // NaN too
    return std::min(s, kEditorMaxScale);
}

int16_t scaledEdge(int16_t logical, double scale) {
    const int physical = scaledLength(logical, scale);
    return static_cast<int16_t>(std::clamp(physical, static_cast<int>(INT16_MIN), static_cast<int>(INT16_MAX)));
}

bool sameSize(const ERect& a, const ERect& b) {
    return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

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

double AEffGUIEditor::getScale() const {
    if (hostScale > 0.0) return hostScale;
    if (systemWindow) return windowScale;
    return systemScaleFor(nullptr);
}

ERect AEffGUIEditor::rectAt(double scale) const {
    return ERect{scaledEdge(rect.top, scale), scaledEdge(rect.left, scale), scaledEdge(rect.bottom, scale),
                 scaledEdge(rect.right, scale)};
}

bool AEffGUIEditor::getRect(ERect** ppRect) {
    reportedRect = rectAt(getScale());
    sizeReported = true;
    *ppRect = &reportedRect;
    return true;
}

void AEffGUIEditor::announceSize(double scale) {
    const ERect scaled = rectAt(scale);
    // A host that never asked has 1x in mind, as it would have read.
    if (sameSize(scaled, sizeReported ? reportedRect : rect)) return;
    reportedRect = scaled;
    sizeReported = true;
    // Whatever the host answers, the window takes the new size.
    if (effect) static_cast<AudioEffectX*>(effect)->sizeWindow(scaled.right - scaled.left, scaled.bottom - scaled.top);
}

bool AEffGUIEditor::open(void* ptr) {
    systemWindow = ptr;
    firstRound = true;
    windowScale = hostScale > 0.0 ? hostScale : systemScaleFor(ptr);
    scaleCheckStarted = false;
    announceSize(windowScale);
    return true;
}

bool AEffGUIEditor::setScale(double scale) {
    if (!isEditorScale(scale)) return false;
    hostScale = scale;
    if (frame && hostScale != windowScale) rebuildWindow();
    return true;
}

void AEffGUIEditor::rebuildWindow() {
    void* parent = systemWindow;
    announceSize(getScale());
    close();
    open(parent);
}

void AEffGUIEditor::followSystemScale() {
    if (!frame || hostScale > 0.0 || !platform::systemScaleIsPolled() || frame->isDispatching()) return;
    const uint32_t now = frame->getTicks();
    // Just read at open: the first look comes a period later.
    if (!scaleCheckStarted) {
        scaleCheckStarted = true;
        lastScaleCheck = now;
        return;
    }
    if (now - lastScaleCheck < kScaleCheckMs) return;
    lastScaleCheck = now;
    const double current = systemScaleFor(systemWindow);
    if (current == windowScale) return;
    windowScale = current;
    rebuildWindow();
}

void AEffGUIEditor::close() { systemWindow = nullptr; }

void AEffGUIEditor::idle() {
    CFrame* current = frame;
    if (!current) return;
    current->handleEvents();
    releaseClosedFrame();
    // The input may have closed the window, or closed and opened it again.
    if (frame) frame->idle();
    followSystemScale();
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
