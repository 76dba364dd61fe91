// Editors on Windows: embedded in an HWND and driven by the host's message
// loop; hosts there offer no run loop.
#include "host/vst3/platform/editor_frame.h"

const char* nativeViewType() { return vst3::kPlatformHwnd; }

bool systemHasRunLoop() { return false; }

bool fileReadable(int) { return false; }
