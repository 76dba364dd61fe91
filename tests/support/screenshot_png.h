// Screenshots kept by the tests for people to look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes 0x00RRGGBB pixels, rows top-down, as an 8-bit RGB PNG file; false
// on failure.
bool writePngFile(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height);
