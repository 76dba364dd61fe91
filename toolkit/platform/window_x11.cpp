// The X11 platform: the editor's window is a child of the host's window,
// made on a display connection of its own, so that nothing here disturbs the
// host's connection or needs Xlib's thread support. Its events are read when
// the editor idles; the surface is put to the screen area by area.
//
// Every call that talks to the server does so inside an ErrorTrap
// (error_trap_x11.h), so that no X error or lost server ends the host.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <ctime>

#include "toolkit/platform/error_trap_x11.h"
#include "toolkit/platform/open_windows.h"
#include "toolkit/platform.h"

namespace platform {
namespace {

using x11::Connection;
using x11::ErrorTrap;
using x11::serverStillThere;

long buttonsFromState(unsigned int state) {
    long buttons = 0;
    if (state & Button1Mask) buttons |= kLButton;
    if (state & Button2Mask) buttons |= kMButton;
    if (state & Button3Mask) buttons |= kRButton;
    if (state & ShiftMask) buttons |= kShift;
    if (state & ControlMask) buttons |= kControl;
    if (state & Mod1Mask) buttons |= kAlt;
    return buttons;
}

long buttonBit(unsigned int button) {
    switch (button) {
        case Button1: return kLButton;
        case Button2: return kMButton;
        case Button3: return kRButton;
        default: return 0;  // wheel and extra buttons
    }
}

// True when pixels 0x00RRGGBB can go to the window as they are.
bool takesSurfacePixels(const Visual* visual, int depth) {
    return visual->c_class == TrueColor && (depth == 24 || depth == 32) && visual->red_mask == 0xFF0000 &&
           visual->green_mask == 0x00FF00 && visual->blue_mask == 0x0000FF;
}

int shiftOf(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

class X11Window : public Window, public ListedWindow {
public:
    explicit X11Window(const Pixels& shown) : surface(shown) {}

    ~X11Window() override {
        if (!connection.display) return;
        {
            ErrorTrap trap(connection);
            if (!connection.lost && !serverStillThere(connection.display)) connection.lost = true;
            if (image) {
                image->data = nullptr;  // the surface is not Xlib's to free
                XDestroyImage(image);
            }
            // Xlib's own memory goes even when the server has gone.
            if (gc) XFreeGC(connection.display, gc);
            if (!connection.lost) {
                // The host may have destroyed its window, and ours with it.
                if (window) XDestroyWindow(connection.display, window);
                XSync(connection.display, False);
            }
            XCloseDisplay(connection.display);
        }
        connection.display = nullptr;
    }
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    // Opens the connection and makes the window; false leaves nothing open
    // on the server (the destructor closes the connection).
    bool open(::Window parent) {
        connection.display = XOpenDisplay(nullptr);
        if (!connection.display) return false;
        ErrorTrap trap(connection);
        x11::noteConnectionLoss(connection);
        Display* display = connection.display;

        XWindowAttributes parentAttributes;
        if (!parent || !XGetWindowAttributes(display, parent, &parentAttributes) || connection.failed) return false;
        Screen* screen = parentAttributes.screen;
        const int screenNumber = XScreenNumberOfScreen(screen);
        visual = DefaultVisual(display, screenNumber);
        depth = DefaultDepth(display, screenNumber);

        XSetWindowAttributes attributes{};
        attributes.background_pixmap = None;  // we paint every pixel ourselves
        attributes.border_pixel = 0;
        attributes.colormap = DefaultColormap(display, screenNumber);
        // No keys: they go on to the host's window, and the host forwards
        // those meant for the editor (effEditKeyDown).
        attributes.event_mask =
            ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | StructureNotifyMask;
        window = XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(surface.width),
                               static_cast<unsigned>(surface.height), 0, depth, InputOutput, visual,
                               CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attributes);
        gc = XCreateGC(display, window, 0, nullptr);
        XMapWindow(display, window);
        XSync(display, False);
        if (connection.failed || connection.lost) return false;

        direct = takesSurfacePixels(visual, depth);
        if (!direct) useMasksOf(visual);
        return true;
    }

    void present(const Rect& area) override {
        Rect clipped = limitedToSurface(area);
        if (clipped.right <= clipped.left || clipped.bottom <= clipped.top || usable() == false) return;
        ErrorTrap trap(connection);
        put(clipped);
        XSync(connection.display, False);
    }

    bool nextEvent(Event* event) override {
        if (!usable()) return false;
        ErrorTrap trap(connection);
        bool have = false;
        while (!have && !connection.lost && XPending(connection.display) > 0) {
            XEvent x;
            XNextEvent(connection.display, &x);
            have = translate(x, event);
        }
        if (exposed) repaintExposed();
        return have;
    }

    void* systemHandle() const override {
        return gone ? nullptr : reinterpret_cast<void*>(static_cast<uintptr_t>(window));
    }

    Pointer pointer() override {
        if (!usable()) return Pointer{last.x, last.y, 0};
        ErrorTrap trap(connection);
        ::Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int state = 0;
        if (XQueryPointer(connection.display, window, &root, &child, &rootX, &rootY, &x, &y, &state) &&
            !connection.failed && !connection.lost)
            last = Pointer{x, y, buttonsFromState(state)};
        else
            last.buttons = 0;  // pointer on another screen or the window gone: a drag ends
        return last;
    }

    uint32_t milliseconds() override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                     static_cast<uint64_t>(now.tv_nsec) / 1000000u);
    }

    void sleep(uint32_t ms) override {
        timespec pause{static_cast<time_t>(ms / 1000u), static_cast<long>(ms % 1000u) * 1000000L};
        while (nanosleep(&pause, &pause) != 0) {
        }
    }

private:
    void useMasksOf(const Visual* v) {
        redShift = shiftOf(v->red_mask);
        greenShift = shiftOf(v->green_mask);
        blueShift = shiftOf(v->blue_mask);
        redMask = v->red_mask;
        greenMask = v->green_mask;
        blueMask = v->blue_mask;
    }

    bool usable() {
        if (connection.display && !connection.lost && !serverStillThere(connection.display)) connection.lost = true;
        return connection.display && window && !connection.lost && !gone;
    }

    Rect limitedToSurface(const Rect& area) const {
        Rect r = area;
        if (r.left < 0) r.left = 0;
        if (r.top < 0) r.top = 0;
        if (r.right > surface.width) r.right = surface.width;
        if (r.bottom > surface.height) r.bottom = surface.height;
        return r;
    }

    bool translate(const XEvent& x, Event* event) {
        if (x.xany.window != window) return false;
        switch (x.type) {
            case Expose: {
                const Rect area{x.xexpose.x, x.xexpose.y, x.xexpose.x + x.xexpose.width,
                                x.xexpose.y + x.xexpose.height};
                exposedArea = exposed ? united(exposedArea, area) : area;
                exposed = true;
                return false;
            }
            case ButtonPress:
            case ButtonRelease: {
                const long bit = buttonBit(x.xbutton.button);
                if (!bit) return false;
                long buttons = buttonsFromState(x.xbutton.state);
                // The state is from before the event: add or take away its button.
                buttons = x.type == ButtonPress ? (buttons | bit) : (buttons & ~bit);
                *event = Event{x.type == ButtonPress ? Event::kMouseDown : Event::kMouseUp, x.xbutton.x, x.xbutton.y,
                               buttons, CKeyEvent{}};
                last = Pointer{x.xbutton.x, x.xbutton.y, buttons};
                return true;
            }
            case MotionNotify:
                *event =
                    Event{Event::kMouseMove, x.xmotion.x, x.xmotion.y, buttonsFromState(x.xmotion.state), CKeyEvent{}};
                last = Pointer{x.xmotion.x, x.xmotion.y, event->buttons};
                return true;
            case DestroyNotify:
                gone = true;  // the host destroyed its window and ours with it
                return false;
            default: return false;
        }
    }

    static Rect united(const Rect& a, const Rect& b) {
        return Rect{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                    a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
    }

    void repaintExposed() {
        exposed = false;
        const Rect area = limitedToSurface(exposedArea);
        if (area.right <= area.left || area.bottom <= area.top || !usable()) return;
        put(area);
        XFlush(connection.display);
    }

    // Sends one area of the surface to the window (inside an ErrorTrap).
    void put(const Rect& area) {
        const unsigned width = static_cast<unsigned>(area.right - area.left);
        const unsigned height = static_cast<unsigned>(area.bottom - area.top);
        if (direct) {
            if (!image) {
                image = XCreateImage(connection.display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                                     reinterpret_cast<char*>(surface.data), static_cast<unsigned>(surface.width),
                                     static_cast<unsigned>(surface.height), 32, surface.stride * 4);
                if (!image) return;
                if (image->bits_per_pixel != 32) {  // packed 24-bit pixels: convert instead
                    image->data = nullptr;
                    XDestroyImage(image);
                    image = nullptr;
                    direct = false;
                    useMasksOf(visual);
                    put(area);
                    return;
                }
                // Our pixels are in the machine's own byte order.
                image->byte_order = LSBFirst;
                uint32_t probe = 1;
                if (*reinterpret_cast<unsigned char*>(&probe) != 1) image->byte_order = MSBFirst;
            }
            XPutImage(connection.display, window, gc, image, area.left, area.top, area.left, area.top, width, height);
            return;
        }
        // Any other visual: convert the area pixel by pixel.
        XImage* converted = XCreateImage(connection.display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                         width, height, 32, 0);
        if (!converted) return;
        converted->data = static_cast<char*>(calloc(static_cast<size_t>(converted->bytes_per_line), height));
        if (!converted->data) {
            XDestroyImage(converted);
            return;
        }
        for (unsigned y = 0; y < height; ++y) {
            const uint32_t* row = surface.data + (area.top + static_cast<int>(y)) * surface.stride + area.left;
            for (unsigned x = 0; x < width; ++x) {
                const unsigned long p = row[x];
                const unsigned long pixel = (scaled((p >> 16) & 0xFF, redMask) << redShift & redMask) |
                                            (scaled((p >> 8) & 0xFF, greenMask) << greenShift & greenMask) |
                                            (scaled(p & 0xFF, blueMask) << blueShift & blueMask);
                XPutPixel(converted, static_cast<int>(x), static_cast<int>(y), pixel);
            }
        }
        XPutImage(connection.display, window, gc, converted, 0, 0, area.left, area.top, width, height);
        XDestroyImage(converted);  // frees the pixels too
    }

    // An 8-bit channel scaled to the width of a visual's mask.
    static unsigned long scaled(unsigned long channel, unsigned long mask) {
        while (mask && !(mask & 1)) mask >>= 1;
        return (channel * mask + 127) / 255;
    }

    Pixels surface;
    Connection connection;
    ::Window window = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    XImage* image = nullptr;
    int depth = 0;
    bool direct = true;
    int redShift = 0, greenShift = 0, blueShift = 0;
    unsigned long redMask = 0, greenMask = 0, blueMask = 0;
    bool exposed = false;
    bool gone = false;
    Rect exposedArea{0, 0, 0, 0};
    Pointer last{0, 0, 0};
};

}  // namespace

std::unique_ptr<Window> createWindow(void* parent, const Pixels& surface) {
    if (!surface.data || surface.width <= 0 || surface.height <= 0) return nullptr;
    auto window = std::make_unique<X11Window>(surface);
    if (!window->open(static_cast<::Window>(reinterpret_cast<uintptr_t>(parent)))) return nullptr;
    window->list(parent);
    return window;
}

void* windowIn(void* parent) { return ListedWindow::handleIn(parent); }

}  // namespace platform
