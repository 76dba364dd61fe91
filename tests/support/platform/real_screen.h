// A real screen for the editor: a top-level window of the test's own that
// serves as the host's parent window, a real pointer and keyboard driven
// through the system's input injection, and the window's pixels read back.
// X11 (XTest, XGetImage) on Linux, Win32 (SendInput, the window's device
// context) on Windows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/screenshot_png.h"

class RealScreen {
public:
    enum Modifier { kShiftKey, kControlKey };
    enum Arrow { kUpArrow, kDownArrow };

    // Null with the reason in *why when there is no display to use.
    static std::unique_ptr<RealScreen> open(std::string* why);
    // A screen on a desktop of its own, for a test that changes what every
    // program on the desktop reads (setDesktopDpi): on X11 a private X
    // server, which the programs this process starts and the plug-in's
    // windows use (DISPLAY names it) until the screen goes. Null with the
    // reason where there is no such desktop (Windows).
    static std::unique_ptr<RealScreen> openOwnDesktop(std::string* why);
    virtual ~RealScreen() = default;

    // The parent window as effEditOpen takes it (an X11 window id or an HWND).
    virtual void* parentWindow() = 0;

    // Runs one round of the host's user-interface loop, in which editIdle
    // is called once (on Windows from a timer message, as hosts do).
    virtual void idleRound(const std::function<void()>& editIdle) = 0;

    // The real pointer to (x, y) in the parent's coordinates; the left button
    // and modifier keys pressed or released.
    virtual void moveTo(int x, int y) = 0;
    virtual void leftButton(bool down) = 0;
    // Something that lets the left button go when called on another thread
    // (every other call here belongs to the test's own thread).
    virtual std::function<void()> leftButtonReleaser() = 0;
#if defined(_WIN32)
    // The host takes the mouse for a window of its own (as for a menu), or
    // gives it back. (X11 lets no other client grab the pointer while a
    // press holds it.)
    virtual void takePointer(bool take) = 0;
#endif
    virtual void key(Modifier modifier, bool down) = 0;
    // An arrow key pressed and let go, to whichever window has the focus.
    virtual void tap(Arrow arrow) = 0;

    // The parent's pixels in (0, 0, width, height), 0x00RRGGBB rows top-down.
    virtual std::vector<uint32_t> capture(int width, int height) = 0;

    // Windows right inside the parent window, such as the editor's.
    virtual int childWindows() = 0;
    // The size of the first of them as the system has it; false when there
    // is none.
    virtual bool childSize(int* width, int* height) = 0;

    // The parent window at this size from now on (it starts at 300 x 360),
    // for editors at a larger scale.
    virtual void resizeParent(int width, int height) = 0;

    // The desktop's DPI as programs that ask from now on read it (X11's
    // Xft.dpi; 0 gives back what the desktop had). Only on a desktop of the
    // screen's own (openOwnDesktop), so that tests running beside it on the
    // shared display never see it; false elsewhere, and where a running
    // program cannot be told (Windows reads it once a process).
    virtual bool setDesktopDpi(int dpi) = 0;

    // Paints the first child window black behind its owner's back and asks
    // the system to have it repainted, as when a window over it goes away.
    virtual void spoilChildWindow() = 0;

    // Destroys the parent window, and with it any window inside, as a host
    // may do before it closes the editor; a new parent takes its place.
    virtual void replaceParent() = 0;
};
