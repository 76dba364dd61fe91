/*
 * Makes HWND the native view type on Windows.
 */
#include "formats/vst3/vst3_view.h"

const char* const kNativeViewType = vst3::kPlatformHwnd;
