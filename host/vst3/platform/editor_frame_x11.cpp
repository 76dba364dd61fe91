// Editors on Linux: embedded by X11 window ID, given time by the host's run
// loop, whose file handlers run when poll says their descriptor is ready.
#include <poll.h>

#include "host/vst3/platform/editor_frame.h"

const char* nativeViewType() { return vst3::kPlatformX11Window; }

bool systemHasRunLoop() { return true; }

bool fileReadable(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN) != 0;
}
