// Writes an RGB picture as PNG with libpng.
#pragma once

#include <cstdio>
#include <string>

#include "rgb_image.h"

// Throws CommandError (failed) when libpng reports an error; name is for
// the message.
void writePng(const RgbImage& image, std::FILE* file, const std::string& name);
