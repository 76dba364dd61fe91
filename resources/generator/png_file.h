// PNG pictures of the artwork for the documentation.
#pragma once

#include <string>

#include "image.h"

// Writes the image enlarged by a whole factor (nearest neighbour, so every
// pixel stays a sharp square); false when the file cannot be written.
bool writePng(const std::string& path, const Image& image, int scale);
