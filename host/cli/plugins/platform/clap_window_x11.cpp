/*
 * Names X11 as the window system and passes on the parent, whose pointer value is itself the
 * window's number.
 */
#include <cstdint>

#include "host/cli/plugins/platform/clap_window.h"

const char* clapWindowApi() { return CLAP_WINDOW_API_X11; }

clap_window clapWindow(void* parent) {
    clap_window window{};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent));
    return window;
}
