#include "toolkit/platform/error_trap_x11.h"

#include <poll.h>
#include <sys/socket.h>

#include <atomic>

namespace x11 {
namespace {

// The innermost trap of this thread, if any.
thread_local ErrorTrap* innermost = nullptr;
std::atomic<XErrorHandler> hostErrorHandler{nullptr};
std::atomic<XIOErrorHandler> hostIOErrorHandler{nullptr};

int onError(Display* display, XErrorEvent* error) {
    if (Connection* connection = ErrorTrap::trappedFor(display)) {
        connection->failed = true;
        return 0;
    }
    const XErrorHandler host = hostErrorHandler.load();
    return host ? host(display, error) : 0;
}

int onIOError(Display* display) {
    if (Connection* connection = ErrorTrap::trappedFor(display)) {
        connection->lost = true;
        return 0;
    }
    const XIOErrorHandler host = hostIOErrorHandler.load();
    return host ? host(display) : 0;
}

// Called by Xlib after the handler above instead of exiting the process.
void onConnectionLost(Display*, void* connection) { static_cast<Connection*>(connection)->lost = true; }

}  // namespace

void noteConnectionLoss(Connection& connection) {
    XSetIOErrorExitHandler(connection.display, onConnectionLost, &connection);
}

bool serverStillThere(Display* display) {
    // The hang-up shows even while unread events are still buffered.
    pollfd socket{ConnectionNumber(display), POLLIN | POLLRDHUP, 0};
    if (poll(&socket, 1, 0) <= 0) return true;
    if (socket.revents & (POLLERR | POLLHUP | POLLNVAL | POLLRDHUP)) return false;
    char byte = 0;
    return recv(socket.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) != 0;
}

ErrorTrap::ErrorTrap(Connection& connection) : connection_(connection), outer_(innermost) {
    innermost = this;
    if (outer_) return;
    hostErrorHandler.store(XSetErrorHandler(onError));
    hostIOErrorHandler.store(XSetIOErrorHandler(onIOError));
}

ErrorTrap::~ErrorTrap() {
    innermost = outer_;
    if (outer_) return;
    // Give back what was there; if someone replaced ours meanwhile, keep theirs.
    const XErrorHandler errorNow = XSetErrorHandler(hostErrorHandler.load());
    if (errorNow != onError) XSetErrorHandler(errorNow);
    const XIOErrorHandler ioNow = XSetIOErrorHandler(hostIOErrorHandler.load());
    if (ioNow != onIOError) XSetIOErrorHandler(ioNow);
}

Connection* ErrorTrap::trappedFor(Display* display) {
    for (ErrorTrap* trap = innermost; trap; trap = trap->outer_)
        if (trap->connection_.display == display) return &trap->connection_;
    return nullptr;
}

}  // namespace x11
