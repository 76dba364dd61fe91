// What a host's editor frame does differently on each window system.
#pragma once

#include "abi/vst3.h"

// The view type of this system's windows ("X11EmbedWindowID", "HWND").
const char* nativeViewType();
// Whether hosts here give editors a run loop (IRunLoop on the frame).
bool systemHasRunLoop();
// Whether fd has something to read now (never waits); false where the
// system has no such descriptors.
bool fileReadable(int fd);
