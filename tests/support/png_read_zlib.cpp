// Our own PNG reader, for builds without libpng: 8-bit RGB or RGBA without
// interlacing (what the host's writers make), every filter type.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/support/png_read.h"

namespace {

// The casts come before the shifts because a byte of 0x80 or more, promoted to int, would run into
// the sign bit. The bytes 00 00 01 2C give 300.
uint32_t bigEndian(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

// Picks the neighbour closest to left + up - upLeft; ties go to left, then up. For 10, 20 and 12
// the estimate is 18, the distances are 8, 2 and 6, and up wins.
unsigned char paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up),
              toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) return static_cast<unsigned char>(left);
    return static_cast<unsigned char>(toUp <= toUpLeft ? up : upLeft);
}

// Undoes the rows' filters in place; false for an unknown filter type.
bool unfilter(std::vector<unsigned char>& data, size_t rowBytes, size_t rows, size_t pixelBytes) {
    // Each row is a filter type byte followed by rowBytes of data. Going top-down and left to
    // right means the neighbours read below are already restored.
    for (size_t y = 0; y < rows; ++y) {
        unsigned char* row = &data[y * (rowBytes + 1)];
        const unsigned char* above = y > 0 ? row - (rowBytes + 1) : nullptr;
        const unsigned char type = row[0];
        for (size_t i = 1; i <= rowBytes; ++i) {
            // Index 0 is the type byte, so with 3-byte pixels i = 4 is the first with a left
            // neighbour, row[1]. Neighbours outside the picture count as 0.
            const int left = i > pixelBytes ? row[i - pixelBytes] : 0;
            const int up = above ? above[i] : 0;
            const int upLeft = above && i > pixelBytes ? above[i - pixelBytes] : 0;
            switch (type) {
                case 0: break;
                case 1: row[i] = static_cast<unsigned char>(row[i] + left); break;
                case 2: row[i] = static_cast<unsigned char>(row[i] + up); break;
                // The sum is an int, so 200 and 100 average to 150 without wrapping; the final
                // addition wraps modulo 256, as the format requires.
                case 3: row[i] = static_cast<unsigned char>(row[i] + (left + up) / 2); break;
                case 4: row[i] = static_cast<unsigned char>(row[i] + paeth(left, up, upLeft)); break;
                default: return false;
            }
        }
    }
    return true;
}

}  // namespace

RgbPicture readRgbPng(const std::string& path) {
    RgbPicture picture;
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin())) {
        ADD_FAILURE() << path << ": no PNG file";
        return picture;
    }
    uint32_t width = 0, height = 0;
    size_t pixelBytes = 0;
    std::vector<unsigned char> deflated;
    // Walks the chunks after the signature. The 12 bytes are length, type and CRC, and the
    // condition keeps the subtraction below from going under zero.
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = bigEndian(&file[at]);
        // A chunk that claims more than the file holds ends the walk; what was gathered so far
        // must then pass the checks after the loop.
        if (length > file.size() - at - 12) break;
        const unsigned char* type = &file[at + 4];
        const unsigned char* data = type + 4;
        // The CRC covers the type and the data but not the length field, hence length + 4.
        const uLong crc = crc32(crc32(0, Z_NULL, 0), type, length + 4);
        if (crc != bigEndian(data + length)) {
            ADD_FAILURE() << path << ": chunk " << std::string(type, type + 4) << " has a wrong CRC";
            return picture;
        }
        const std::string name(type, type + 4);
        if (name == "IHDR" && length == 13) {
            width = bigEndian(data);
            height = bigEndian(data + 4);
            // Colour type 2 is RGB and 6 is RGBA; 0 marks any other, which is refused below.
            pixelBytes = data[9] == 2 ? 3 : data[9] == 6 ? 4 : 0;
            // The size limit also bounds the buffer: 16384 by 16384 RGBA needs about 1 GiB.
            if (data[8] != 8 || !pixelBytes || data[12] != 0 || width == 0 || height == 0 || width > 16384 ||
                height > 16384) {
                ADD_FAILURE() << path << ": not an 8-bit RGB picture without interlacing";
                return picture;
            }
        } else if (name == "IDAT") {
            // The data chunks are pieces of one zlib stream and are joined in file order before
            // inflating.
            deflated.insert(deflated.end(), data, data + length);
        } else if (name == "IEND") {
            break;
        }
        at += 12 + length;
    }
    // An RGBA picture 100 wide has 400 bytes a row, 401 with the filter byte. Without a header
    // chunk all of this is 0 and the pixelBytes test below fails the read.
    const size_t rowBytes = width * pixelBytes;
    std::vector<unsigned char> raw((rowBytes + 1) * height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // uncompress sets rawSize to what it wrote, so a stream that ends early is caught by the size
    // comparison before unfilter runs.
    if (!pixelBytes || uncompress(raw.data(), &rawSize, deflated.data(), static_cast<uLong>(deflated.size())) != Z_OK ||
        rawSize != raw.size() || !unfilter(raw, rowBytes, height, pixelBytes)) {
        ADD_FAILURE() << path << ": the image data cannot be read";
        return picture;
    }
    // Skips each row's filter byte and drops alpha: at 100 RGBA pixels a row, pixel (2, 1) starts
    // at 401 + 1 + 8 = 410.
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x)
            for (size_t c = 0; c < 3; ++c) picture.rgb.push_back(raw[y * (rowBytes + 1) + 1 + x * pixelBytes + c]);
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    return picture;
}
