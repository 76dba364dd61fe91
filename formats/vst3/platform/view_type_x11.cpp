#include "formats/vst3/vst3_view.h"

// The parent is an X11 window id carried in the pointer.
const char* const kNativeViewType = vst3::kPlatformX11Window;
