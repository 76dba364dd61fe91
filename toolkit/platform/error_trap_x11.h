// Xlib's error handlers are process-wide and by default end the process. A
// plug-in must never do that to its host, so while our code talks to the
// server on a display connection of its own, an ErrorTrap puts our handlers
// in place: they note errors and a lost server on our connections and hand
// anything else on to the host's. Shared by every X11 window of ours (the
// editor's platform and the format adapters' helper windows), so that they
// nest in one chain instead of replacing each other's handlers.
#pragma once

#include <X11/Xlib.h>

namespace x11 {

struct Connection {
    Display* display = nullptr;
    bool failed = false;  // a request was refused (bad window, ...)
    bool lost = false;    // the connection to the server is gone
};

// Makes a lost server mark the connection lost instead of ending the
// process. Call once, inside a trap, after opening the display.
void noteConnectionLoss(Connection& connection);

// Whether the server is still there. Asked before Xlib reads or writes, so
// that a server that went away is noticed here rather than by Xlib's error
// path (which is left to catch what happens in between).
bool serverStillThere(Display* display);

// Our handlers, for as long as one call of ours talks to the server. Traps
// nest on a thread: errors of any connection in the chain are ours, and only
// the outermost trap installs and restores the handlers.
class ErrorTrap {
public:
    explicit ErrorTrap(Connection& connection);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // The connection trapped on this thread for display, or null.
    static Connection* trappedFor(Display* display);

private:
    Connection& connection_;
    ErrorTrap* outer_;
};

}  // namespace x11
