// PNG files of 8-bit RGB pictures, by our own writer over zlib: the same
// bytes on every build. Every row has filter type None.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class RgbImage;

// The file's bytes for width x height pixels of 3 bytes each (R, G, B), rows
// top-down without gaps. False when zlib fails or the size is not positive.
bool encodePng(const uint8_t* rgb, int width, int height, std::vector<unsigned char>* file);

// Throws PictureError when the picture cannot be encoded or
// written; name is for the message.
void writePng(const RgbImage& image, std::FILE* file, const std::string& name);
