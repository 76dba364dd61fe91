// The key window on X11, on a display connection of its own. The editor's
// window inside selects no key events, so the keys sent to the focus (this
// window) or to the editor's window under the pointer come here.
//
// Every call that talks to the server does so inside an ErrorTrap, which
// swallows errors of our connection (a host that destroyed its window, and
// ours with it) and notes a lost server.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdint>

#include "toolkit/platform/error_trap_x11.h"
#include "toolkit/platform.h"

namespace platform {
namespace {

using x11::Connection;
using x11::ErrorTrap;

CVirtualKey arrowOf(KeySym symbol) {
    switch (symbol) {
        case XK_Left:
        case XK_KP_Left: return kVirtualKeyLeft;
        case XK_Up:
        case XK_KP_Up: return kVirtualKeyUp;
        case XK_Right:
        case XK_KP_Right: return kVirtualKeyRight;
        case XK_Down:
        case XK_KP_Down: return kVirtualKeyDown;
        default: return kVirtualKeyNone;
    }
}

long modifiersOf(unsigned int state) {
    long modifiers = 0;
    if (state & ShiftMask) modifiers |= kShift;
    if (state & Mod1Mask) modifiers |= kAlt;
    if (state & ControlMask) modifiers |= kControl;
    return modifiers;
}

class X11KeyWindow final : public KeyWindow {
public:
    explicit X11KeyWindow(OnKey onKey) : onKey_(std::move(onKey)) {}

    ~X11KeyWindow() override {
        if (!connection_.display) return;
        ErrorTrap trap(connection_);
        if (!connection_.lost && window_) {
            XDestroyWindow(connection_.display, window_);
            XSync(connection_.display, False);
        }
        XCloseDisplay(connection_.display);
    }
    X11KeyWindow(const X11KeyWindow&) = delete;
    X11KeyWindow& operator=(const X11KeyWindow&) = delete;

    bool make(::Window parent, int width, int height) {
        connection_.display = XOpenDisplay(nullptr);
        if (!connection_.display || !parent || width <= 0 || height <= 0) return false;
        ErrorTrap trap(connection_);
        x11::noteConnectionLoss(connection_);
        XSetWindowAttributes attributes{};
        attributes.background_pixmap = None;  // the editor covers it all
        attributes.event_mask = KeyPressMask | KeyReleaseMask;
        window_ = XCreateWindow(connection_.display, parent, 0, 0, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                CWBackPixmap | CWEventMask, &attributes);
        XMapWindow(connection_.display, window_);
        // The editor's connection must find the window made.
        XSync(connection_.display, False);
        return !connection_.failed && !connection_.lost;
    }

    void* handle() const override { return reinterpret_cast<void*>(static_cast<uintptr_t>(window_)); }

    void takeFocus() override {
        if (connection_.lost) return;
        ErrorTrap trap(connection_);
        // Back to the host's window when ours goes.
        XSetInputFocus(connection_.display, window_, RevertToParent, CurrentTime);
        XFlush(connection_.display);
    }

    void deliverKeys() override {
        if (connection_.lost) return;
        ErrorTrap trap(connection_);
        while (!connection_.lost && XPending(connection_.display) > 0) {
            XEvent event;
            XNextEvent(connection_.display, &event);
            if (event.type != KeyPress && event.type != KeyRelease) continue;
            const CVirtualKey arrow = arrowOf(XLookupKeysym(&event.xkey, 0));
            if (arrow == kVirtualKeyNone) continue;
            onKey_(event.type == KeyPress, CKeyEvent{0, arrow, modifiersOf(event.xkey.state)});
        }
    }

    void resize(int width, int height) override {
        if (connection_.lost || !window_ || width <= 0 || height <= 0) return;
        ErrorTrap trap(connection_);
        XResizeWindow(connection_.display, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
        // The editor's window inside is rebuilt on another connection.
        XSync(connection_.display, False);
    }

private:
    OnKey onKey_;
    Connection connection_;
    ::Window window_ = 0;
};

}  // namespace

std::unique_ptr<KeyWindow> createKeyWindow(void* parent, int width, int height, KeyWindow::OnKey onKey) {
    auto window = std::make_unique<X11KeyWindow>(std::move(onKey));
    if (!window->make(static_cast<::Window>(reinterpret_cast<uintptr_t>(parent)), width, height)) return nullptr;
    return window;
}

}  // namespace platform
