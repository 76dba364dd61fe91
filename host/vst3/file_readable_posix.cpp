// A descriptor's readiness by poll, without waiting.
#include <poll.h>

#include "plug_frame.h"

bool fileReadable(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN) != 0;
}
