// A small 5 x 7 pixel font for the labels in the scope's picture: capitals,
// digits and a little punctuation (lower case is drawn as capitals).
#pragma once

#include <string>

#include "pictures/rgb_image.h"

// Draws text with its top-left corner at (x, y), each font pixel scale x
// scale picture pixels. Returns the width drawn.
int drawText(RgbImage& image, int x, int y, const std::string& text, Rgb colour, int scale);
int textWidth(const std::string& text, int scale);
