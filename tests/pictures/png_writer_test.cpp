// Our own PNG writer (the one of every build), read back by libpng: every
// pixel must come back, and a failed write must say so.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "pictures/picture_error.h"
#include "pictures/png_file.h"
#include "pictures/rgb_image.h"
#include "tests/support/png_read.h"
#include "tests/support/program_directory.h"

namespace {

// Red is the top byte of a linear congruential generator, while green and blue are the low bytes
// of x and y, so misplaced pixels or swapped channels show; coordinates wrap at 256, so x = 300
// stores 44.
RgbImage pattern(int width, int height) {
    RgbImage image(width, height, Rgb{0, 0, 0});
    uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            image.set(x, y, Rgb{static_cast<uint8_t>(state >> 24), static_cast<uint8_t>(x), static_cast<uint8_t>(y)});
        }
    }
    return image;
}

TEST(PngWriter, EveryPixelComesBackThroughLibpng) {
    // One pixel; odd widths; rows longer than a deflate window.
    const struct { int width, height; } sizes[] = {{1, 1}, {7, 3}, {237, 305}, {12000, 2}};
    // The 12000-pixel row takes 36000 bytes of RGB, more than deflate's 32768-byte window.
    for (const auto& size : sizes) {
        const RgbImage image = pattern(size.width, size.height);
        const std::string path = programDirectory() + "png_writer_test.png";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(file);
        writePng(image, file, path);
        // Closing flushes what stdio still buffers, so it must succeed before the file is read
        // back.
        ASSERT_EQ(std::fclose(file), 0);
        const RgbPicture read = readRgbPng(path);
        ASSERT_EQ(read.width, size.width);
        ASSERT_EQ(read.height, size.height);
        // Copies on from row 0 through the whole picture, which relies on rows lying back to back;
        // the size checks above must come first.
        const std::vector<unsigned char> written(image.row(0), image.row(0) + read.rgb.size());
        EXPECT_TRUE(read.rgb == written) << size.width << " x " << size.height;
        std::remove(path.c_str());
    }
}

TEST(PngWriter, AFullDiskIsAFailure) {
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (!full) GTEST_SKIP() << "no /dev/full";
    try {
        // Stdio can hold back a write error until a flush, so writePng must meet it before
        // returning.
        writePng(pattern(64, 64), full, "picture.png");
        ADD_FAILURE() << "a write to a full disk passed";
    } catch (const PictureError& error) {
        EXPECT_NE(std::string(error.what()).find("picture.png"), std::string::npos) << error.what();
    }
    std::fclose(full);
}

}  // namespace
