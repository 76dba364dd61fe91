// The fader's two bitmaps: the body it slides in and the handle that slides.
#pragma once

#include "image.h"

constexpr int kBodyWidth = 15, kBodyHeight = 136;
constexpr int kHandleWidth = 14, kHandleHeight = 12;

// The body at scale, opaque (1 gives bitmap 129).
Image drawFaderBody(double scale = 1);

// The handle at scale in greys: pure white is see-through (the top row but
// its last pixel, and a notch on the left edge), nothing else is. At 1 it
// uses only the twelve greys of bitmap 130's palette.
Image drawFaderHandle(double scale = 1);
