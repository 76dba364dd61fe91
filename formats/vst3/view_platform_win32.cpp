/*
 * Makes HWND the parent type this system's view accepts.
 */
#include "vst3_view.h"

const char* const kNativeViewType = vst3::kPlatformHwnd;
