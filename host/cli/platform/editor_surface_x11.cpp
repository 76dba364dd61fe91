// The parent of an editor on X11: a top-level window of the host's own, on
// the display in DISPLAY or on a private Xvfb when there is none. The
// editor's child window draws into it, and XGetImage reads the result (from
// the copy the Composite extension keeps, where the server has it).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "host/cli/command_error.h"
#include "host/cli/platform/editor_surface.h"
#include "host/cli/platform/private_x_server.h"

namespace {

class X11Surface : public EditorSurface {
public:
    X11Surface(int width, int height) {
        const char* current = std::getenv("DISPLAY");
        if (!current || !*current) {
            // A screen that holds the whole window, however large the editor.
            const std::string screen =
                std::to_string(std::max(640, width)) + "x" + std::to_string(std::max(480, height)) + "x24";
            server_.reset(new PrivateXServer(screen.c_str()));
            if (server_->display().empty())
                throw CommandError(kExitFailed,
                                   "there is no X display (DISPLAY is not set) and Xvfb could not be started");
            // The plug-in opens its own connection to the display in DISPLAY.
            setenv("DISPLAY", server_->display().c_str(), 1);
        }
        display_ = XOpenDisplay(nullptr);
        if (!display_) {
            throw CommandError(kExitFailed, std::string("cannot open the X display ") +
                                                (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : ""));
        }
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, static_cast<unsigned>(width),
                                      static_cast<unsigned>(height), 0, 0, 0);
        XStoreName(display_, window_, "ambivell-host snapshot");
        // Kept off screen as well, so that windows in front of it do not end
        // up in the picture.
        int eventBase = 0, errorBase = 0;
        composited_ = XCompositeQueryExtension(display_, &eventBase, &errorBase) != 0;
        if (composited_) XCompositeRedirectWindow(display_, window_, CompositeRedirectAutomatic);
        XSelectInput(display_, window_, ExposureMask | StructureNotifyMask);
        XMapRaised(display_, window_);
        // Wait until the window is on screen, so that what the editor draws
        // into it is kept.
        for (XEvent event;;) {
            XNextEvent(display_, &event);
            if (event.type == MapNotify) break;
        }
    }
    ~X11Surface() override {
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }

    void* parent() override { return reinterpret_cast<void*>(static_cast<uintptr_t>(window_)); }
    std::string where() const override { return windowSurfacePlace(); }

    void resize(int width, int height) override {
        XWindowAttributes now{};
        if (XGetWindowAttributes(display_, window_, &now) && now.width == width && now.height == height) return;
        XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
        // Until the server has it: what the editor draws is kept in that size.
        for (XEvent event;;) {
            XNextEvent(display_, &event);
            if (event.type == ConfigureNotify && event.xconfigure.window == window_ &&
                event.xconfigure.width == width && event.xconfigure.height == height)
                break;
        }
    }

    void settle() override {
        XSync(display_, False);
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    std::vector<uint32_t> capture(int width, int height) override {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        XSync(display_, False);
        const Pixmap kept = composited_ ? XCompositeNameWindowPixmap(display_, window_) : 0;
        XImage* image = XGetImage(display_, kept ? kept : window_, 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (kept) XFreePixmap(display_, kept);
        if (!image) throw CommandError(kExitFailed, "cannot read the editor's window back from the X server");
        // Whatever the display's depth: each channel through its mask.
        const Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                pixels[static_cast<size_t>(y * width + x)] = channel(p, visual->red_mask) << 16 |
                                                             channel(p, visual->green_mask) << 8 |
                                                             channel(p, visual->blue_mask);
            }
        }
        XDestroyImage(image);
        return pixels;
    }

private:
    // The 8-bit value of the channel that mask selects in pixel.
    static uint32_t channel(unsigned long pixel, unsigned long mask) {
        if (!mask) return 0;
        int shift = 0, bits = 0;
        while (!((mask >> shift) & 1)) ++shift;
        while ((mask >> (shift + bits)) & 1) ++bits;
        const unsigned long value = (pixel & mask) >> shift, most = (1ul << bits) - 1;
        return static_cast<uint32_t>((value * 255 + most / 2) / most);
    }

    std::unique_ptr<PrivateXServer> server_;
    Display* display_ = nullptr;
    Window window_ = 0;
    bool composited_ = false;
};

}  // namespace

std::unique_ptr<EditorSurface> openWindowSurface(int width, int height) {
    return std::unique_ptr<EditorSurface>(new X11Surface(width, height));
}

std::string windowSurfacePlace() { return "in an X11 window"; }
