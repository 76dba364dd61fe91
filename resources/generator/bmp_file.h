// Windows bitmap files as the plug-in's resources need them: a 14-byte file
// header, the 40-byte info header, no compression, rows bottom-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resources/art/image.h"

// 32 bits per pixel, blue-green-red and a fourth byte of 0.
std::vector<uint8_t> encodeBmp32(const Image& image);
// 24 bits per pixel, blue-green-red, rows padded to four bytes.
std::vector<uint8_t> encodeBmp24(const Image& image);
// 8 bits per pixel over a 256-entry palette (unused entries black).
std::vector<uint8_t> encodeBmp8(const std::vector<uint8_t>& indices, int width, int height,
                                const std::vector<Rgb>& palette);

// Writes the bytes; false (with errno set) when the file cannot be written.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
