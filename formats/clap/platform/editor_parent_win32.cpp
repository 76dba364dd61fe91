/*
 * Names the Win32 window API and hands on the host's window handle.
 */
#include "formats/clap/platform/editor_parent.h"

const char* const kOurWindowApi = CLAP_WINDOW_API_WIN32;

void* parentWindowOf(const clap_window& window) { return window.win32; }
