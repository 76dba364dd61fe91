// The window a CLAP editor embeds in, in this system's window system: X11
// on Linux, Win32 on Windows.
#pragma once

#include "abi/clap.h"

// "x11" or "win32".
const char* clapWindowApi();
// The record for a parent window the host made.
clap_window clapWindow(void* parent);
