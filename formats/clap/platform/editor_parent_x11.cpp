/*
 * Names the X11 window API and carries the host's window number in a pointer.
 */
#include <cstdint>

#include "formats/clap/platform/editor_parent.h"

const char* const kOurWindowApi = CLAP_WINDOW_API_X11;

void* parentWindowOf(const clap_window& window) { return reinterpret_cast<void*>(static_cast<uintptr_t>(window.x11)); }
