// Where a plug-in's editor is opened for a snapshot: the parent window the
// host hands to effEditOpen, and the pixels read back from it afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EditorSurface {
public:
    virtual ~EditorSurface() = default;
    // What effEditOpen gets as the parent window.
    virtual void* parent() = 0;
    // Where the editor opens, for messages: "in an X11 window", ...
    virtual std::string where() const = 0;
    // Gives the window this size, for an editor that tells its size once
    // open.
    virtual void resize(int width, int height) = 0;
    // Lets the window system deliver what the editor drew.
    virtual void settle() = 0;
    // The pixels shown, 0x00RRGGBB, rows top-down; width x height of them.
    virtual std::vector<uint32_t> capture(int width, int height) = 0;
};

// A top-level window of the host's own, of the given size, in this system's
// window system: on X11 the display in DISPLAY, or a private Xvfb server
// started for it when there is none; on Windows a Win32 window. Throws
// CommandError when no window can be had.
std::unique_ptr<EditorSurface> openWindowSurface(int width, int height);
// Where openWindowSurface opens, for messages: "in an X11 window", ...
std::string windowSurfacePlace();

// The headless platform's parent record, for our own plug-in built with it.
std::unique_ptr<EditorSurface> openHeadlessSurface(int width, int height);
