// The committed bitmaps: their exact formats, and the layout facts the
// editor's geometry relies on.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/support/bitmap_files.h"

namespace {

// Equality is what lets EXPECT_EQ and countOther compare whole colours; it is exact on all three
// channels, with no tolerance.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// GoogleTest picks this up when a check on an Rgb fails, so the report shows the three channel
// values instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A decoded bitmap, top row first, whatever its depth.
struct Picture {
    // Pixels are stored row by row, so at(180, 150) in a picture 237 wide reads element 150 * 237
    // + 180 = 35730. Neither accessor checks its range; callers must stay inside width and height.
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    std::vector<int> indices;  // palette indices, 8-bit bitmaps only
    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    int indexAt(int x, int y) const { return indices[static_cast<size_t>(y * width + x)]; }
};

// Relies on an uncompressed, bottom-up bitmap of 8, 24 or 32 bits with a 40-byte info header, and
// takes the header fields at their word. The 14-byte file header comes first, then the info
// header, then the palette if there is one.
Picture decode(const std::vector<uint8_t>& file) {
    Picture p;
    const uint8_t* info = file.data() + 14;
    p.width = static_cast<int>(readLe32(info + 4));
    p.height = static_cast<int>(readLe32(info + 8));
    const int bits = readLe16(info + 14);
    const uint8_t* palette = info + 40;
    const uint8_t* rows = file.data() + readLe32(file.data() + 10);
    // Stored rows are padded to a multiple of four bytes. At 15 pixels of 24 bits, (360 + 31) / 32
    // * 4 gives 48 bytes: 45 of pixels and 3 of padding.
    const size_t stride = (static_cast<size_t>(p.width) * static_cast<size_t>(bits) + 31) / 32 * 4;
    for (int y = 0; y < p.height; ++y) {
        const uint8_t* row = rows + static_cast<size_t>(p.height - 1 - y) * stride;  // stored bottom-up
        for (int x = 0; x < p.width; ++x) {
            if (bits == 8) {
                const int i = row[x];
                p.indices.push_back(i);
                // Palette entries are four bytes in the order blue, green, red, unused, so the
                // channels are swapped round here.
                p.pixels.push_back({palette[i * 4 + 2], palette[i * 4 + 1], palette[i * 4]});
            } else {
                // The step is 3 bytes at 24 bits and 4 at 32; a fourth byte is skipped, which is
                // why the panel's has its own test.
                const uint8_t* px = row + static_cast<size_t>(x * bits / 8);
                p.pixels.push_back({px[2], px[1], px[0]});
            }
        }
    }
    return p;
}

// Zero paletteEntries means the pixels follow the headers directly.
struct Format {
    const char* name;
    uint32_t width, height, bits, paletteEntries;
};

const Format kFormats[] = {
    {"panel.bmp", 237, 305, 32, 0},
    {"fader_body.bmp", 15, 136, 24, 0},
    {"fader_handle.bmp", 14, 12, 8, 256},
};

TEST(BitmapFormat, HeadersSizesAndDepthsAreExact) {
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        const std::vector<uint8_t> file = readResourceFile(f.name);
        // The fixed-offset reads below need all 54 header bytes, so a shorter file ends the test
        // here.
        ASSERT_GE(file.size(), 54u);
        const uint8_t* info = file.data() + 14;
        const uint32_t stride = (f.width * f.bits + 31) / 32 * 4;
        // For the handle this is 14 + 40 + 256 * 4 = 1078; its 12 rows of 16 bytes then make a
        // file of 1270.
        const uint32_t pixelOffset = 14 + 40 + f.paletteEntries * 4;
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(readLe32(file.data() + 2), file.size());
        EXPECT_EQ(readLe32(file.data() + 10), pixelOffset);
        EXPECT_EQ(readLe32(info), 40u);  // plain info header
        EXPECT_EQ(readLe32(info + 4), f.width);
        EXPECT_EQ(readLe32(info + 8), f.height);  // positive: bottom-up
        EXPECT_EQ(readLe16(info + 12), 1u);       // planes
        EXPECT_EQ(readLe16(info + 14), f.bits);
        EXPECT_EQ(readLe32(info + 16), 0u);  // no compression
        EXPECT_EQ(readLe32(info + 20), stride * f.height);
        // The format also lets an 8-bit file write 0 here to mean a full palette; this check
        // insists on the explicit 256.
        EXPECT_EQ(readLe32(info + 32), f.paletteEntries);
        EXPECT_EQ(file.size(), pixelOffset + stride * f.height);
    }
}

TEST(BitmapFormat, PanelFourthBytesAreZero) {
    const std::vector<uint8_t> file = readResourceFile("panel.bmp");
    ASSERT_EQ(file.size(), 54u + 237u * 305u * 4u);
    // Rows of 32-bit pixels need no padding, so one walk in steps of four from byte 57 meets every
    // fourth byte. ASSERT stops at the first bad one instead of reporting up to 72285.
    for (size_t i = 54 + 3; i < file.size(); i += 4) ASSERT_EQ(file[i], 0) << "byte " << i;
}

TEST(BitmapFormat, HandleUsesOnlyTheTwelveGreysOfItsPalette) {
    const std::vector<uint8_t> file = readResourceFile("fader_handle.bmp");
    ASSERT_GE(file.size(), 54u + 1024u);
    const int greys[12] = {255, 245, 235, 211, 198, 167, 150, 113, 92, 48, 24, 0};
    for (int i = 0; i < 12; ++i) {
        const uint8_t* entry = file.data() + 54 + i * 4;
        EXPECT_EQ(entry[0], greys[i]) << "entry " << i;
        EXPECT_EQ(entry[1], greys[i]) << "entry " << i;
        EXPECT_EQ(entry[2], greys[i]) << "entry " << i;
        EXPECT_EQ(entry[3], 0) << "entry " << i;
    }
    const Picture handle = decode(file);
    // The palette has 256 entries but only the first twelve are pinned above, so no pixel may
    // point past them.
    for (int i : handle.indices) EXPECT_LT(i, 12);
}

class PanelLayout : public ::testing::Test {
protected:
    void SetUp() override {
        panel = decode(readResourceFile("panel.bmp"));
        // A fatal failure in SetUp keeps the test body from running, so the fixed coordinates in
        // the tests are never read from a panel of another size.
        ASSERT_EQ(panel.width, 237);
        ASSERT_EQ(panel.height, 305);
        // This sample lies inside the fader rectangle and becomes the reference for "plain" in all
        // the tests of this fixture.
        plain = panel.at(180, 150);
    }
    // Every pixel of [left, right) x [top, bottom) that differs from c.
    int countOther(int left, int top, int right, int bottom, Rgb c) const {
        // Right and bottom are exclusive, so the whole panel is (0, 0, 237, 305).
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += panel.at(x, y) == c ? 0 : 1;
        return n;
    }
    Picture panel;
    Rgb plain{};
};

TEST_F(PanelLayout, FaderAndReadOutLieOnPlainGrey) {
    const Rgb white{255, 255, 255};
    EXPECT_FALSE(plain == white);
    // The rectangle is 188 - 173 = 15 by 221 - 85 = 136, exactly the size of fader_body.bmp.
    EXPECT_EQ(countOther(173, 85, 188, 221, plain), 0) << "fader rectangle";
    EXPECT_EQ(countOther(165, 251, 195, 265, plain), 0) << "read-out rectangle";
    // Nothing between the instructions (which end at column 151) and the
    // right-hand bracket, from the second stripe band to the third.
    EXPECT_EQ(countOther(152, 82, 213, 224, plain), 0);
}

TEST_F(PanelLayout, WhiteMarginWithTabsStandingOut) {
    const Rgb white{255, 255, 255};
    EXPECT_EQ(countOther(0, 0, 237, 1, white), 0) << "top row";
    EXPECT_EQ(countOther(0, 304, 237, 305, white), 0) << "bottom row";
    EXPECT_EQ(countOther(0, 0, 2, 305, white), 0) << "left edge";
    EXPECT_EQ(countOther(235, 0, 237, 305, white), 0) << "right edge";
    // The sides' margins are white except where the connector tabs are.
    EXPECT_EQ(countOther(0, 0, 8, 85, white), 0);
    EXPECT_EQ(countOther(0, 224, 8, 305, white), 0);
    EXPECT_EQ(countOther(229, 0, 237, 85, white), 0);
    EXPECT_EQ(countOther(229, 224, 237, 305, white), 0);
    // Starts at column 2 because the outermost two columns must stay white even beside the tabs.
    EXPECT_GT(countOther(2, 85, 8, 224, white), 40) << "left tabs";
    EXPECT_GT(countOther(229, 85, 235, 224, white), 40) << "right tabs";
}

TEST_F(PanelLayout, StripeBandsAndNavyStrip) {
    struct Band {
        int top, bottom;
    };
    // Both rows of a band are inclusive, 15 rows each; the plain rows checked just outside pin its
    // edges.
    for (Band b : {Band{12, 26}, Band{67, 81}, Band{224, 238}}) {
        SCOPED_TRACE(b.top);
        EXPECT_EQ(panel.at(100, b.top - 1), plain);
        EXPECT_EQ(panel.at(100, b.bottom + 1), plain);
        std::set<int> shades;
        for (int y = b.top; y <= b.bottom; ++y) {
            EXPECT_FALSE(panel.at(100, y) == plain) << "row " << y;
            // Green alone tells the shades apart; two different values are enough to show stripes
            // rather than a flat fill.
            shades.insert(panel.at(100, y).g);
        }
        EXPECT_GE(shades.size(), 2u);
    }
    // Dark, with blue clearly ahead of both red and green, so neither a grey nor a white pixel
    // passes.
    auto navy = [](Rgb c) { return c.b < 120 && c.b > c.r + 30 && c.b > c.g + 20; };
    for (int y = 271; y <= 294; ++y) EXPECT_TRUE(navy(panel.at(12, y))) << "row " << y << " " << panel.at(12, y);
    EXPECT_FALSE(navy(panel.at(12, 270)));
    EXPECT_FALSE(navy(panel.at(12, 295)));
    // Its credit is white text.
    EXPECT_GT(countOther(60, 271, 180, 295, panel.at(12, 280)), 50);
}

// Rows 239 to 249 fit between the stripe band ending at 238 and the read-out starting at 251.
TEST_F(PanelLayout, LabelSitsAboveTheReadOut) { EXPECT_GT(countOther(162, 239, 202, 250, plain), 40); }

// Body and handle pixels that the fader's look depends on.
TEST(FaderBitmaps, BodyOutlineRimInsideSlotAndCorners) {
    const Picture body = decode(readResourceFile("fader_body.bmp"));
    ASSERT_EQ(body.width, 15);
    ASSERT_EQ(body.height, 136);
    struct Probe {
        int x, y;
        const char* what;
        // Both ends are inclusive; equal ends demand one exact level, while the outline may be
        // anything from 0 to 100.
        int low, high;  // grey level range on every channel
    };
    // clang-format off
    const Probe probes[] = {
        {0, 0, "corner", 255, 255},      {14, 0, "corner", 255, 255},    {0, 135, "corner", 255, 255},
        {14, 135, "corner", 255, 255},   {0, 68, "outline", 0, 100},     {14, 68, "outline", 0, 100},
        {7, 0, "outline", 0, 100},       {7, 135, "outline", 0, 100},    {1, 68, "rim", 255, 255},
        {13, 68, "rim", 255, 255},       {7, 1, "rim", 255, 255},        {7, 134, "rim", 255, 255},
        {3, 68, "inside", 155, 155},     {11, 68, "inside", 155, 155},   {4, 3, "inside", 155, 155},
        {7, 10, "slot", 0, 0},           {7, 68, "slot", 0, 0},          {7, 125, "slot", 0, 0},
        {7, 3, "above the slot", 155, 155}, {7, 132, "below the slot", 155, 155},
    };
    // clang-format on
    for (const Probe& p : probes) {
        const Rgb c = body.at(p.x, p.y);
        EXPECT_TRUE(c.r == c.g && c.g == c.b && c.r >= p.low && c.r <= p.high)
            << p.what << " at (" << p.x << ", " << p.y << ") is " << c;
    }
}

TEST(FaderBitmaps, HandleSeeThroughPixelsAndDarkEdges) {
    const Picture handle = decode(readResourceFile("fader_handle.bmp"));
    ASSERT_EQ(handle.width, 14);
    ASSERT_EQ(handle.height, 12);
    const Rgb white{255, 255, 255}, black{0, 0, 0};
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 14; ++x) {
            // Column 13 is left out of row 0 because it belongs to the dark edge; otherwise (13,
            // 0) would have to be white and black at once.
            const bool seeThrough = (y == 0 && x < 13) || (y == 3 && x == 0);
            const bool edge = x == 13 || y == 11;
            const Rgb c = handle.at(x, y);
            if (seeThrough) {
                EXPECT_EQ(c, white) << "(" << x << ", " << y << ")";
            } else {
                EXPECT_FALSE(c == white) << "(" << x << ", " << y << ") would be see-through";
            }
            if (edge) {
                EXPECT_EQ(c, black) << "(" << x << ", " << y << ")";
            }
        }
    // Light at the top and left, dark towards the bottom and right.
    EXPECT_GT(handle.at(1, 1).r, handle.at(12, 1).r);
    // Row 10 and, above, column 12 stop one short of the black edges, so the shading itself must
    // darken for these to pass.
    EXPECT_GT(handle.at(6, 1).r, handle.at(6, 10).r);
}

}  // namespace
