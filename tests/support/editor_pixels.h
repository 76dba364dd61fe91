// What the editor should show, computed from the library's own bitmaps.
#pragma once

#include <cstdint>

#include "toolkit/dib_decoder.h"

// The bitmap of that identifier as the plug-in carries it; empty if none.
DecodedImage libraryBitmap(int id);

namespace panel {
constexpr int kFaderLeft = 173, kFaderTop = 85, kFaderRight = 188, kFaderBottom = 221;
constexpr int kDisplayLeft = 165, kDisplayTop = 251, kDisplayRight = 195, kDisplayBottom = 265;
constexpr int kHandleLeft = 174;
inline bool inFader(int x, int y) { return x >= kFaderLeft && x < kFaderRight && y >= kFaderTop && y < kFaderBottom; }
inline bool inDisplay(int x, int y) {
    return x >= kDisplayLeft && x < kDisplayRight && y >= kDisplayTop && y < kDisplayBottom;
}
}  // namespace panel
