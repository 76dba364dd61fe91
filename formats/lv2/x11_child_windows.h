// The windows inside a host's X11 window, read on a display connection of
// our own. An LV2 X11 UI hands the host its own window as the widget, and the
// editor makes that window through the record, which does not name it: it is
// the child that was not there before the editor opened.
#pragma once

#include <cstdint>
#include <vector>

class X11ChildWindows {
public:
    // Opens the display in DISPLAY; nothing is read when that fails.
    X11ChildWindows();
    ~X11ChildWindows();
    X11ChildWindows(const X11ChildWindows&) = delete;
    X11ChildWindows& operator=(const X11ChildWindows&) = delete;

    // The children of parent, bottom to top; empty when parent is no window
    // (an X error here never reaches the host's handler).
    std::vector<uintptr_t> of(uintptr_t parent);

    // The first child in after that is not in before; 0 when there is none.
    static uintptr_t added(const std::vector<uintptr_t>& before, const std::vector<uintptr_t>& after);

private:
    struct _XDisplay* display;
};
