// Bitmap resources into pixels: the three formats the editor's bitmaps use,
// both row orders, and bytes that do not hold a whole image.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "toolkit/dib_decoder.h"

namespace {

// Writes v lowest byte first, as the bitmap header stores numbers: 1000 becomes E8 03 00 00. The
// four bytes must already exist in b.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// A 40-byte header, then palette entries, then rows as given.
std::vector<uint8_t> dib(int32_t width, int32_t height, uint16_t bits, uint32_t paletteSize, uint32_t compression = 0) {
    // Zero-filled, so header fields not set below read as 0.
    std::vector<uint8_t> b(40);
    put32(b, 0, 40);
    put32(b, 4, static_cast<uint32_t>(width));
    put32(b, 8, static_cast<uint32_t>(height));
    // The plane count, which the format fixes at 1. This field and the bit count are 16 bits wide;
    // only their low bytes are written, enough for the values used here.
    b[12] = 1;
    b[14] = static_cast<uint8_t>(bits);
    put32(b, 16, compression);
    put32(b, 32, paletteSize);
    return b;
}

void append(std::vector<uint8_t>& b, std::initializer_list<int> bytes) {
    for (int v : bytes) b.push_back(static_cast<uint8_t>(v));
}

TEST(DibDecoder, ThirtyTwoBitsBottomUp) {
    // A positive height stores the bottom row first, while the decoded pixels start at the top.
    // Bytes run blue, green, red, so 3, 2, 1 is 0x010203 and lands in the second row.
    auto b = dib(2, 2, 32, 0);
    append(b, {3, 2, 1, 0, 6, 5, 4, 0});           // bottom row
    append(b, {0xFF, 0, 0, 0x80, 0, 0xFF, 0, 0});  // top row; the fourth byte is no alpha
    DecodedImage image;
    ASSERT_TRUE(decodeDib(b.data(), b.size(), &image));
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0x0000FF, 0x00FF00, 0x010203, 0x040506}));
}

TEST(DibDecoder, TwentyFourBitsWithRowPaddingTopDown) {
    // The negative height means the top row comes first. One pixel takes 3 bytes, so each row
    // carries one byte of padding.
    auto b = dib(1, -2, 24, 0);
    append(b, {0x30, 0x20, 0x10, 0});  // each row padded to 4 bytes
    append(b, {0x60, 0x50, 0x40, 0});
    DecodedImage image;
    ASSERT_TRUE(decodeDib(b.data(), b.size(), &image));
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0x102030, 0x405060}));
}

TEST(DibDecoder, EightBitsThroughThePaletteAndIndicesPastItAreBlack) {
    auto b = dib(3, 1, 8, 2);
    append(b, {0xFF, 0xFF, 0xFF, 0, 0x10, 0x20, 0x30, 0});  // white, then (0x30, 0x20, 0x10)
    // Three indices and a padding byte. The palette has two entries, so index 7 points past it and
    // must come out black.
    append(b, {0, 1, 7, 0});
    DecodedImage image;
    ASSERT_TRUE(decodeDib(b.data(), b.size(), &image));
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFFFFFF, 0x302010, 0x000000}));
}

TEST(DibDecoder, RefusesWhatIsNoWholeImage) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Adds n zero bytes to a header, standing for palette and rows, so that a case can have enough
    // data and be wrong in one field.
    auto rows = [](std::vector<uint8_t> b, size_t n) {
        b.resize(b.size() + n, 0);
        return b;
    };
    std::vector<uint8_t> shortHeader = dib(1, 1, 32, 0);
    shortHeader.resize(39);
    std::vector<uint8_t> headerPastEnd = rows(dib(1, 1, 32, 0), 4);
    // The header claims 1000 bytes where the data holds 44 in all.
    put32(headerPastEnd, 0, 1000);
    // Sizes are chosen to isolate the cause. The 257-entry palette has its bytes in full, so the
    // count alone is wrong. A palette size of 0 at 8 bits means 256 entries, 1024 bytes, and 100
    // are given. The last case needs two rows of 8 bytes and has 15.
    const Case cases[] = {
        {"short header", shortHeader},
        {"header size past the end", headerPastEnd},
        {"compressed", rows(dib(1, 1, 32, 0, 1), 4)},
        {"16 bits", rows(dib(1, 1, 16, 0), 4)},
        {"zero width", rows(dib(0, 1, 32, 0), 4)},
        {"zero height", rows(dib(1, 0, 32, 0), 4)},
        {"huge", rows(dib(100000, 1, 32, 0), 4)},
        {"palette of 257", rows(dib(1, 1, 8, 257), 257 * 4 + 4)},
        {"palette cut short", rows(dib(1, 1, 8, 0), 100)},
        {"last row missing", rows(dib(2, 2, 24, 0), 8 + 7)},
    };
    for (const Case& c : cases) {
        DecodedImage image;
        // A marker: a refused bitmap must leave the caller's image as it was.
        image.width = 7;
        EXPECT_FALSE(decodeDib(c.bytes.data(), c.bytes.size(), &image)) << c.what;
        EXPECT_EQ(image.width, 7) << c.what;
    }
    DecodedImage image;
    EXPECT_FALSE(decodeDib(nullptr, 100, &image));
}

}  // namespace
