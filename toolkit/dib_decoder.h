// Turns the bytes of a Windows bitmap resource (a 40-byte or larger info
// header, the palette if any, then the rows) into the surface's pixel form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top-down
};

// Uncompressed 8 bits with palette, 24 and 32 bits per pixel, bottom-up or
// top-down. False (and *out untouched) for anything else or for bytes that do
// not hold the whole image.
bool decodeDib(const uint8_t* data, size_t size, DecodedImage* out);
