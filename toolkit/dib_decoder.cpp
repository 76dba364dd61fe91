/*
 * Checks the header fields and the length of the data first, then converts the pixels row by row.
 * One offset walks past the header and the palette to the first row. The image is built in a local
 * and moved to the caller at the very end, so that each early return leaves the caller's image as
 * it was.
 */
#include "toolkit/dib_decoder.h"

#include <utility>

namespace {

// Put together byte by byte, so little-endian fields read the same on any processor and at any
// alignment. Each byte is widened first, because shifting an int by 24 could reach its sign bit.
uint32_t readU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
int32_t readI32(const uint8_t* p) { return static_cast<int32_t>(readU32(p)); }
uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t rgb(uint8_t r, uint8_t g, uint8_t b) {
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}

constexpr uint32_t kInfoHeaderSize = 40;
constexpr int32_t kMaxSide = 16384;  // far beyond any editor, small enough to rule out overflow
constexpr uint32_t kUncompressed = 0;

}  // namespace

bool decodeDib(const uint8_t* data, size_t size, DecodedImage* out) {
    if (!data || size < kInfoHeaderSize) return false;
    const uint32_t headerSize = readU32(data);
    const int32_t width = readI32(data + 4);
    const int32_t signedHeight = readI32(data + 8);
    const uint16_t bitCount = readU16(data + 14);
    const uint32_t compression = readU32(data + 16);
    const uint32_t colorsUsed = readU32(data + 32);

    // A header longer than the data would make the unsigned size - offset below wrap to a huge
    // number.
    if (headerSize < kInfoHeaderSize || headerSize > size) return false;
    if (compression != kUncompressed) return false;
    if (bitCount != 8 && bitCount != 24 && bitCount != 32) return false;
    // The limits come before the negation below, which would overflow for the lowest int32_t.
    if (width <= 0 || width > kMaxSide || signedHeight == 0 || signedHeight < -kMaxSide || signedHeight > kMaxSide)
        return false;
    const bool topDown = signedHeight < 0;
    const int32_t height = topDown ? -signedHeight : signedHeight;

    size_t offset = headerSize;
    uint32_t palette[256] = {};
    uint32_t paletteSize = 0;
    if (bitCount == 8) {
        // A count of 0 stands for the full 256 entries.
        paletteSize = colorsUsed ? colorsUsed : 256;
        if (paletteSize > 256) return false;
        if (size - offset < static_cast<size_t>(paletteSize) * 4) return false;
        for (uint32_t i = 0; i < paletteSize; ++i) {
            const uint8_t* q = data + offset + i * 4;
            // Entries are stored blue, green, red, then a fourth byte that is skipped.
            palette[i] = rgb(q[2], q[1], q[0]);
        }
        offset += static_cast<size_t>(paletteSize) * 4;
    }

    // Rows are padded to whole 32-bit words.
    const size_t stride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    // Dividing avoids a product that could overflow, and stride is at least 4 because width is
    // positive. The last row must have its padding too.
    if ((size - offset) / stride < static_cast<size_t>(height)) return false;

    DecodedImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        // Bottom-up data starts with the lowest row: at height 3, output row 0 comes from source
        // row 2.
        const int32_t sourceRow = topDown ? y : height - 1 - y;
        const uint8_t* row = data + offset + static_cast<size_t>(sourceRow) * stride;
        uint32_t* target = image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int32_t x = 0; x < width; ++x) {
            switch (bitCount) {
                case 8: {
                    // An index past the palette shows black rather than reading beyond it.
                    const uint8_t index = row[x];
                    target[x] = index < paletteSize ? palette[index] : 0;
                    break;
                }
                case 24: {
                    const uint8_t* p = row + x * 3;
                    target[x] = rgb(p[2], p[1], p[0]);
                    break;
                }
                default: {
                    const uint8_t* p = row + x * 4;
                    target[x] = rgb(p[2], p[1], p[0]);
                    break;
                }
            }
        }
    }
    *out = std::move(image);
    return true;
}
