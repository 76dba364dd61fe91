/*
 * Names Win32 as the window system and wraps the parent's handle for CLAP.
 */
#include "host/cli/plugins/platform/clap_window.h"

const char* clapWindowApi() { return CLAP_WINDOW_API_WIN32; }

clap_window clapWindow(void* parent) {
    clap_window window{};
    window.api = CLAP_WINDOW_API_WIN32;
    window.win32 = parent;
    return window;
}
