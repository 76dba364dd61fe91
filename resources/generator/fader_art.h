// The fader's two bitmaps: the body it slides in and the handle that slides.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

constexpr int kBodyWidth = 15, kBodyHeight = 136;
constexpr int kHandleWidth = 14, kHandleHeight = 12;

Image drawFaderBody();

// The handle as indices into handlePalette(), row by row from the top.
std::vector<uint8_t> drawFaderHandle();
// The twelve greys the handle is painted with, lightest first.
std::vector<Rgb> handlePalette();
