// Writes an RGB picture as PNG: with libpng where the build has it, else
// with our own writer over zlib.
#pragma once

#include <cstdio>
#include <string>

#include "rgb_image.h"

// Throws CommandError (failed) when the picture cannot be encoded or
// written; name is for the message.
void writePng(const RgbImage& image, std::FILE* file, const std::string& name);
