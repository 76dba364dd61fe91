/*
 * Finds a newly made child window by comparing two listings of the same parent, taken with of
 * before and after the window appears and handed to added in that order.
 */
#include "x11_child_windows.h"

#include <X11/Xlib.h>

#include <algorithm>

#include "x11_error_trap.h"

X11ChildWindows::X11ChildWindows() : display(XOpenDisplay(nullptr)) {}

X11ChildWindows::~X11ChildWindows() {
    if (display) XCloseDisplay(display);
}

std::vector<uintptr_t> X11ChildWindows::of(uintptr_t parent) {
    std::vector<uintptr_t> found;
    if (!display || !parent) return found;
    // Errors of our own connection are expected (a parent that is gone).
    x11::Connection connection;
    connection.display = display;
    x11::ErrorTrap trap(connection);
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, static_cast<Window>(parent), &root, &up, &children, &count)) {
        // XFree releases Xlib's array, so the IDs are copied out first.
        found.assign(children, children + count);
        if (children) XFree(children);
    }
    // The round trip brings pending errors in while trap is still in scope.
    XSync(display, False);
    return found;
}

uintptr_t X11ChildWindows::added(const std::vector<uintptr_t>& before, const std::vector<uintptr_t>& after) {
    for (uintptr_t window : after)
        if (std::find(before.begin(), before.end(), window) == before.end()) return window;
    return 0;
}
