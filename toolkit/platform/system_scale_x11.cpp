// The scale on X11: the desktop's Xft.dpi over 96, from the resource string
// on the root window. X11 has no scale per window; the string is read on a
// connection of its own each time, since a connection keeps the one it found
// when it opened.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>
#include <string>

#include "toolkit/platform/error_trap_x11.h"
#include "toolkit/platform.h"

namespace platform {
namespace {

using x11::Connection;
using x11::ErrorTrap;

// The root window's RESOURCE_MANAGER text, empty when there is none.
std::string resourceText(Connection& connection) {
    ErrorTrap trap(connection);
    x11::noteConnectionLoss(connection);
    Display* display = connection.display;
    const Atom property = XInternAtom(display, "RESOURCE_MANAGER", True);
    if (property == None) return {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1 << 20, False, XA_STRING,
                                          &type, &format, &count, &after, &data);
    std::string text;
    if (status == Success && data && type == XA_STRING && format == 8)
        text.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return text;
}

double dpiIn(const std::string& text) {
    if (text.empty()) return 0.0;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(text.c_str());
    if (!database) return 0.0;
    char* type = nullptr;
    XrmValue value{};
    double dpi = 0.0;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        const std::string number(value.addr, value.size ? value.size - 1 : 0);
        char* end = nullptr;
        dpi = std::strtod(number.c_str(), &end);
        if (end == number.c_str()) dpi = 0.0;
    }
    XrmDestroyDatabase(database);
    return dpi;
}

}  // namespace

double systemScale(void* /*parent*/) {
    Connection connection;
    connection.display = XOpenDisplay(nullptr);
    if (!connection.display) return 1.0;
    const std::string text = resourceText(connection);
    {
        ErrorTrap trap(connection);
        XCloseDisplay(connection.display);
    }
    const double dpi = dpiIn(text);
    return dpi > 0.0 ? dpi / 96.0 : 1.0;
}

// The desktop's setting changes for windows opened later.
bool systemScaleIsPolled() { return false; }

}  // namespace platform
