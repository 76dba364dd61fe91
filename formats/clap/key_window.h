// The window the editor opens in: a child of the host's window, the editor's
// size, that takes the keyboard for it. A CLAP host forwards no keys, so the
// keys the editor steps its fader with come to this window, which hands them
// on as a VST 2.4 host would (effEditKeyDown / effEditKeyUp). It takes the
// focus when the user starts an edit in the editor, the moment from which the
// editor has a use for keys; the focus goes back to the host's window when it
// is closed.
#pragma once

#include <functional>
#include <memory>

#include "aeffect.h"

class KeyWindow {
public:
    using OnKey = std::function<void(bool down, const VstKeyCode& key)>;

    // Null when the window cannot be made in parent (gone, no display).
    static std::unique_ptr<KeyWindow> open(void* parent, int width, int height, OnKey onKey);
    virtual ~KeyWindow() = default;

    // The window as effEditOpen takes its parent.
    virtual void* handle() const = 0;
    virtual void takeFocus() = 0;
    // Hands on the keys that arrived since the last call (X11; on Windows
    // they come through the host's message loop as they arrive).
    virtual void deliverKeys() = 0;
};

// The keys the editor uses, as the dispatcher hands them on.
enum class ArrowKey { kLeft, kUp, kRight, kDown };
inline VstKeyCode arrowKeyCode(ArrowKey arrow, unsigned char modifiers) {
    static constexpr unsigned char kVirtual[] = {VKEY_LEFT, VKEY_UP, VKEY_RIGHT, VKEY_DOWN};
    return VstKeyCode{0, kVirtual[static_cast<int>(arrow)], modifiers};
}
