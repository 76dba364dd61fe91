// The fader's two bitmaps: the body it slides in and the handle that slides.
#pragma once

#include "image.h"

constexpr int kBodyWidth = 15, kBodyHeight = 136;
constexpr int kHandleWidth = 14, kHandleHeight = 12;

// The body at scale, opaque (1 gives bitmap 129), for its place on the
// panel: its first 1x column and row there, so that it keeps the panel's
// pixel grid (at 1 the place changes nothing).
Image drawFaderBody(double scale = 1, int left = 0, int top = 0);

// The handle at scale in greys: pure white is see-through (the top row but
// its last pixel, and a notch on the left edge), nothing else is. At 1 it
// uses only the twelve greys of bitmap 130's palette. Its columns keep the
// panel's grid from its first 1x column there, `left`; its rows are its own.
Image drawFaderHandle(double scale = 1, int left = 0);
