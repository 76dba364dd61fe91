// The real screen on X11: a top-level window on the display in DISPLAY, the
// pointer and keys moved through XTest, pixels read with XGetImage.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "host/cli/platform/private_x_server.h"
#include "tests/support/platform/real_screen.h"

namespace {

// Owns one Xlib connection and one parent window and, after ownDesktop(), the private server they
// live on. Nothing here creates children of that window: the queries and spoilChildWindow() look
// for whatever has been put inside the handle from parentWindow(). Xlib buffers requests, so input
// methods end with XSync to have the server take the event before the caller goes on, and
// capture() and the child queries sync first to see the current state.
class X11Screen : public RealScreen {
public:
    X11Screen(Display* opened, Window made) : display(opened), parent(made) {}
    // The order matters: the window needs the connection, and the connection must close before the
    // server it talks to is let go.
    ~X11Screen() override {
        XDestroyWindow(display, parent);
        XCloseDisplay(display);
        // DISPLAY was changed only for a screen with a server of its own, so only then is it put
        // back.
        if (server) {
            setenv("DISPLAY", usualDisplay.c_str(), 1);
            server.reset();
        }
    }

    // Takes the private server this screen is on; DISPLAY goes back to the
    // usual one when the screen goes.
    void ownDesktop(std::unique_ptr<PrivateXServer> own, std::string usual) {
        server = std::move(own);
        usualDisplay = std::move(usual);
    }
    // A copy would destroy the same window and close the same connection twice.
    X11Screen(const X11Screen&) = delete;
    X11Screen& operator=(const X11Screen&) = delete;

    // An X window is an integer id, not an address; it is widened to pointer size and has to be
    // cast back the same way.
    void* parentWindow() override { return reinterpret_cast<void*>(static_cast<uintptr_t>(parent)); }

    // No events are selected on the parent window, so there is no queue to serve here and a round
    // is just the editor's idle.
    void idleRound(const std::function<void()>& editIdle) override { editIdle(); }

    void moveTo(int x, int y) override {
        int rootX = 0, rootY = 0;
        Window child = 0;
        // XTest wants root coordinates, while callers give them relative to the parent. With the
        // parent's corner at (40, 40), the point (10, 20) becomes (50, 60); asking the server
        // keeps this right if the window has been moved.
        XTranslateCoordinates(display, parent, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
        XSync(display, False);
    }

    void leftButton(bool down) override {
        XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
        XSync(display, False);
    }

    // On a connection of its own: Xlib's connections are not shared
    // between threads here.
    std::function<void()> leftButtonReleaser() override {
        // Opened by the name of the screen's own display, so it reaches the same server whatever
        // DISPLAY says by then. std::function needs a copyable callable, hence the shared pointer:
        // the last copy closes the connection. The deleter also runs for a null pointer, which is
        // why it tests for one.
        std::shared_ptr<Display> own(XOpenDisplay(DisplayString(display)), [](Display* d) {
            if (d) XCloseDisplay(d);
        });
        return [own] {
            if (!own) return;
            XTestFakeButtonEvent(own.get(), 1, False, CurrentTime);
            XSync(own.get(), False);
        };
    }

    void key(Modifier modifier, bool down) override {
        // XTest takes key codes, which depend on the server's keyboard map, so the symbol is
        // looked up at each call. Any modifier but kShiftKey is sent as the left Control key.
        const KeyCode code = XKeysymToKeycode(display, modifier == kShiftKey ? XK_Shift_L : XK_Control_L);
        XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
        XSync(display, False);
    }

    void tap(Arrow arrow) override {
        const KeyCode code = XKeysymToKeycode(display, arrow == kUpArrow ? XK_Up : XK_Down);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XSync(display, False);
    }

    std::vector<uint32_t> capture(int width, int height) override {
        // Starts out black, so a failed read still returns width * height pixels.
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        XSync(display, False);
        // The parent must be mapped and the rectangle must lie inside it, or the server answers
        // with an error. The picture includes the visible child windows.
        XImage* image = XGetImage(display, parent, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  AllPlanes, ZPixmap);
        if (!image) return pixels;
        // Rows run top-down: at width 300 the pixel (5, 2) lands at index 605. The mask drops
        // whatever lies above the low 24 bits.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<size_t>(y * width + x)] = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixels;
    }

    int childWindows() override {
        Window root = 0, up = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XSync(display, False);
        // -1 tells a failed query from a parent without children, which gives 0.
        if (!XQueryTree(display, parent, &root, &up, &children, &count)) return -1;
        if (children) XFree(children);
        return static_cast<int>(count);
    }

    bool childSize(int* width, int* height) override {
        Window root = 0, up = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XSync(display, False);
        // With a count of 0 the list is null, so this return leaves nothing to free.
        if (!XQueryTree(display, parent, &root, &up, &children, &count) || count == 0) return false;
        // The list runs from the bottom of the stacking order to the top, so with several children
        // this is the lowest one. The id is copied out before the list is freed.
        const Window child = children[0];
        XFree(children);
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, child, &attributes)) return false;
        *width = attributes.width;
        *height = attributes.height;
        return true;
    }

    void resizeParent(int width, int height) override {
        // Kept so that replaceParent() can make the next window at the same size.
        parentWidth = width;
        parentHeight = height;
        XResizeWindow(display, parent, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XSync(display, False);
    }

    // The root window's resource text, where Xft.dpi lives; the desktop's
    // own text comes back at 0.
    bool setDesktopDpi(int dpi) override {
        // Refused on a shared desktop, where the property would reach every other program as well.
        if (!server) return false;
        const Atom property = XInternAtom(display, "RESOURCE_MANAGER", False);
        const Window root = DefaultRootWindow(display);
        // Saved at the first change only: going to 144 and then 192 still leaves the desktop's own
        // text here, not the one for 144.
        if (!desktopResources) desktopResources = std::make_unique<std::string>(resourceText(property));
        // A dpi of 144 writes "Xft.dpi:\t144\n" in place of the whole text, so other resources are
        // absent until the desktop's text returns.
        const std::string text = dpi > 0 ? "Xft.dpi:\t" + std::to_string(dpi) + "\n" : *desktopResources;
        // An empty saved text means there was nothing to read, so the property is removed instead
        // of being left there empty.
        if (text.empty())
            XDeleteProperty(display, root, property);
        else
            XChangeProperty(display, root, property, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        XSync(display, False);
        // Forgotten once restored, so the next change saves the text afresh.
        if (dpi <= 0) desktopResources.reset();
        return true;
    }

    void spoilChildWindow() override {
        Window root = 0, up = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, parent, &root, &up, &children, &count) || count == 0) return;
        const Window child = children[0];
        XFree(children);
        GC gc = XCreateGC(display, child, 0, nullptr);
        XSetForeground(display, gc, BlackPixel(display, DefaultScreen(display)));
        // The server clips the fill to the child, so a size larger than the window covers all of
        // it.
        XFillRectangle(display, child, gc, 0, 0, 4096, 4096);
        XFreeGC(display, gc);
        // Zero width and height reach to the window's far edges, and True asks for expose events.
        // The black stays until the child's owner paints over it.
        XClearArea(display, child, 0, 0, 0, 0, True);  // no background to clear to: only the expose
        XSync(display, False);
    }

    void replaceParent() override {
        // Destroys the children too, and makes any handle from an earlier parentWindow() call
        // stale.
        XDestroyWindow(display, parent);
        parent = makeParent(display, parentWidth, parentHeight);
    }

    // Static because open() needs the window before there is a screen. The default size must match
    // the initial parentWidth and parentHeight, or replaceParent() would change the size.
    static Window makeParent(Display* display, int width = 300, int height = 360) {
        const Window made =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 40, 40, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, 0, 0x404040);
        XMapRaised(display, made);
        XSync(display, False);
        return made;
    }

private:
    std::string resourceText(Atom property) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string text;
        // The length counts 32-bit units, so up to 4 MiB is read. A missing property, another type
        // or another format leaves the text empty.
        if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1 << 20, False, XA_STRING, &type,
                               &format, &count, &after, &data) == Success &&
            data && type == XA_STRING && format == 8)
            text.assign(reinterpret_cast<char*>(data), count);
        if (data) XFree(data);
        return text;
    }

    Display* display;
    Window parent;
    // What the desktop had before a test set its DPI.
    std::unique_ptr<std::string> desktopResources;
    // The desktop of the screen's own, if it has one, and the DISPLAY the
    // process had before.
    std::unique_ptr<PrivateXServer> server;
    std::string usualDisplay;
    int parentWidth = 300;
    int parentHeight = 360;
};

}  // namespace

// Starts a private server, points DISPLAY at it and opens the screen there. On failure the caller
// gets null with the reason in why, and DISPLAY has its earlier text back.
std::unique_ptr<RealScreen> RealScreen::openOwnDesktop(std::string* why) {
    auto server = std::make_unique<PrivateXServer>("1280x1024x24");
    if (server->display().empty()) {
        *why = "could not start a private Xvfb";
        return nullptr;
    }
    const char* usual = std::getenv("DISPLAY");
    // Copied, because the setenv below may invalidate the pointer from getenv.
    const std::string usualDisplay = usual ? usual : "";
    setenv("DISPLAY", server->display().c_str(), 1);
    // open() connects to whatever DISPLAY names, so the variable must be set first. It makes an
    // X11Screen and no other kind, which the static_cast below relies on.
    std::unique_ptr<RealScreen> screen = open(why);
    if (!screen) {
        setenv("DISPLAY", usualDisplay.c_str(), 1);
        return nullptr;
    }
    // The server forgets root properties when its last client leaves: the
    // screen's own connection keeps it company.
    static_cast<X11Screen*>(screen.get())->ownDesktop(std::move(server), usualDisplay);
    return screen;
}

std::unique_ptr<RealScreen> RealScreen::open(std::string* why) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        *why = "no X display (DISPLAY is not set or not reachable)";
        return nullptr;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    // Checked up front, since every pointer and key method depends on it. Until the screen exists
    // nobody else owns the connection, so it is closed here.
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        *why = "the X server has no XTest extension";
        return nullptr;
    }
    return std::make_unique<X11Screen>(display, X11Screen::makeParent(display));
}
