/*
 * Encodes images as Windows bitmap bytes in memory at 32, 24 or 8 bits per pixel, and writes bytes
 * to disk. Each encoder begins with headers(), which states the final size and pixel offset before
 * any pixel exists, then appends its palette, if it has one, and its rows. What an encoder appends
 * must therefore match rowBytes() and the palette count exactly.
 */
#include "resources/generator/bmp_file.h"

#include <cstdio>

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr int32_t kPixelsPerMetre = 2835;  // 72 dots per inch

// Low byte first, as the format demands on any host; bits above 16 are dropped.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffffu);
    put16(out, v >> 16);
}

// Rounds a row up to whole 32-bit words: 15 pixels at 24 bits are 360 bits, so 12 words or 48
// bytes, three of them padding.
uint32_t rowBytes(int width, int bitsPerPixel) {
    return (static_cast<uint32_t>(width) * static_cast<uint32_t>(bitsPerPixel) + 31u) / 32u * 4u;
}

// File and info headers for an uncompressed bottom-up bitmap.
std::vector<uint8_t> headers(int width, int height, int bitsPerPixel, uint32_t paletteEntries) {
    const uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + paletteEntries * 4u;
    const uint32_t imageSize = rowBytes(width, bitsPerPixel) * static_cast<uint32_t>(height);
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, pixelOffset + imageSize);
    put32(out, 0);  // reserved
    put32(out, pixelOffset);
    put32(out, kInfoHeaderSize);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));  // positive: rows bottom-up
    put16(out, 1);                              // planes
    put16(out, static_cast<uint32_t>(bitsPerPixel));
    put32(out, 0);  // no compression
    put32(out, imageSize);
    put32(out, static_cast<uint32_t>(kPixelsPerMetre));
    put32(out, static_cast<uint32_t>(kPixelsPerMetre));
    put32(out, paletteEntries);
    put32(out, 0);  // all colours important
    return out;
}

// Measured from rowStart, since the 54 or 1078 bytes ahead of the pixels are not a multiple of
// four and out.size() alone would misalign the rows.
void padRow(std::vector<uint8_t>& out, size_t rowStart, uint32_t stride) {
    while (out.size() - rowStart < stride) out.push_back(0);
}

}  // namespace

std::vector<uint8_t> encodeBmp32(const Image& image) {
    // Four bytes a pixel fill whole words at any width, so these rows need no padding.
    std::vector<uint8_t> out = headers(image.width(), image.height(), 32, 0);
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x) {
            const Rgb p = image.at(x, y);
            out.insert(out.end(), {p.b, p.g, p.r, 0});
        }
    return out;
}

std::vector<uint8_t> encodeBmp24(const Image& image) {
    std::vector<uint8_t> out = headers(image.width(), image.height(), 24, 0);
    const uint32_t stride = rowBytes(image.width(), 24);
    for (int y = image.height() - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (int x = 0; x < image.width(); ++x) {
            const Rgb p = image.at(x, y);
            out.insert(out.end(), {p.b, p.g, p.r});
        }
        padRow(out, start, stride);
    }
    return out;
}

std::vector<uint8_t> encodeBmp8(const std::vector<uint8_t>& indices, int width, int height,
                                const std::vector<Rgb>& palette) {
    constexpr uint32_t kEntries = 256;
    std::vector<uint8_t> out = headers(width, height, 8, kEntries);
    // The header promises 256 entries, so a short palette is filled up and colours past 256 are
    // left out.
    for (uint32_t i = 0; i < kEntries; ++i) {
        const Rgb c = i < palette.size() ? palette[i] : Rgb{0, 0, 0};
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
    const uint32_t stride = rowBytes(width, 8);
    for (int y = height - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (int x = 0; x < width; ++x)
            out.push_back(indices[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]);
        padRow(out, start, stride);
    }
    return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first so that it happens even after a short write; its result counts because
    // buffered bytes may fail only then.
    return std::fclose(f) == 0 && written;
}
