// Where a plug-in's editor is opened for a snapshot: the parent window the
// host hands to effEditOpen, and the pixels read back from it afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class EditorSurface {
public:
    virtual ~EditorSurface() = default;
    // What effEditOpen gets as the parent window.
    virtual void* parent() = 0;
    // Lets the window system deliver what the editor drew.
    virtual void settle() = 0;
    // The pixels shown, 0x00RRGGBB, rows top-down; width x height of them.
    virtual std::vector<uint32_t> capture(int width, int height) = 0;
};

// An X11 top-level window of the given size on the display in DISPLAY, or
// on a private Xvfb server started for it when there is none. Throws
// CommandError when no display can be had.
std::unique_ptr<EditorSurface> openX11Surface(int width, int height);

// The headless platform's parent record, for our own plug-in built with it.
std::unique_ptr<EditorSurface> openHeadlessSurface(int width, int height);
