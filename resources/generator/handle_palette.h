// Bitmap 130 as the resource has it: 8 bits per pixel over a palette of the
// twelve greys the handle is painted with.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/art/image.h"

// The twelve greys, lightest first.
std::vector<Rgb> handlePalette();

// The 1x handle's pixels as indices into handlePalette(), row by row from
// the top. Throws std::runtime_error on a colour the palette lacks.
std::vector<uint8_t> handleIndices(const Image& handle);
