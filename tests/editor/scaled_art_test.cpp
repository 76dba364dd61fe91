// The editor's art drawn afresh at a scale, as SDEditor gets it for a screen
// of that scale, lettered through the platform's text (FreeType with
// fontconfig here, GDI in the DLLs): the sizes, the see-through rules, the
// layout of the 1x bitmaps kept without being stretched from them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "bitmap_files.h"
#include "dib_decoder.h"
#include "program_directory.h"
#include "scaled_art.h"
#include "screenshot_png.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kPanelGrey = 0xD0D2D6;

int px(double logical, double scale) { return static_cast<int>(std::floor(logical * scale + 0.5)); }

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
};

Picture of(const ScaledPicture& p) { return Picture{p.width, p.height, p.pixels}; }

Picture committed(const char* name) {
    const std::vector<uint8_t> dib = dibOf(readResourceFile(name));
    DecodedImage image;
    EXPECT_TRUE(decodeDib(dib.data(), dib.size(), &image)) << name;
    return Picture{image.width, image.height, image.pixels};
}

// The 1x picture stretched to the given size by repeating pixels.
Picture stretched(const Picture& p, int width, int height) {
    Picture out{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.pixels.push_back(p.at(static_cast<int>(static_cast<long>(x) * p.width / width),
                                      static_cast<int>(static_cast<long>(y) * p.height / height)));
    return out;
}

int channelDistance(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

int luma(uint32_t c) {
    return (static_cast<int>((c >> 16) & 0xFF) * 3 + static_cast<int>((c >> 8) & 0xFF) * 6 +
            static_cast<int>(c & 0xFF)) /
           10;
}

// A 1x rectangle, right and bottom exclusive.
struct Area {
    const char* name;
    int left, top, right, bottom;
};

const double kScales[] = {1.25, 1.5, 1.75, 2, 2.25, 2.5, 3, 4};

// The fader's pictures as the editor draws them, for their places on the
// panel: the body's top left at (173, 85), the handle's columns from 174.
constexpr int kBodyLeft = 173, kBodyTop = 85, kHandleLeft = 174;
ScaledPicture bodyAt(double scale) { return drawFaderBodyAt(scale, kBodyLeft, kBodyTop); }
ScaledPicture handleAt(double scale) { return drawFaderHandleAt(scale, kHandleLeft); }

struct Art {
    const char* name;
    int left, top;  // the place on the panel whose pixel grid it keeps
    int width, height;
    ScaledPicture (*draw)(double);
    const char* bitmap;
};
const Art kArt[] = {
    {"panel", 0, 0, 237, 305, drawPanelAt, "panel.bmp"},
    {"body", kBodyLeft, kBodyTop, 15, 136, bodyAt, "fader_body.bmp"},
    {"handle", kHandleLeft, 0, 14, 12, handleAt, "fader_handle.bmp"},
};

TEST(ScaledArt, EachPictureHasTheScaledSizeAtEveryScale) {
    for (const Art& art : kArt)
        for (double scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 3.0, 4.0}) {
            SCOPED_TRACE(std::string(art.name) + " at " + std::to_string(scale));
            const ScaledPicture p = art.draw(scale);
            // As large as its place maps to, so its pixels keep the panel's grid.
            EXPECT_EQ(p.width, px(art.left + art.width, scale) - px(art.left, scale));
            EXPECT_EQ(p.height, px(art.top + art.height, scale) - px(art.top, scale));
            EXPECT_EQ(p.pixels.size(), static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
        }
    // Half up, never to even.
    EXPECT_EQ(drawPanelAt(2.5).width, 593);
    EXPECT_EQ(drawPanelAt(2.5).height, 763);
}

TEST(ScaledArt, ScalesOutsideOneToFourDrawNothing) {
    const double bad[] = {0,
                          -1,
                          0.99,
                          4.01,
                          1e300,
                          std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (const Art& art : kArt)
        for (double scale : bad) {
            const ScaledPicture p = art.draw(scale);
            EXPECT_EQ(p.width, 0) << art.name << " at " << scale;
            EXPECT_EQ(p.height, 0);
            EXPECT_TRUE(p.pixels.empty());
        }
}

TEST(ScaledArt, FaderAtOneIsTheBitmaps) {
    for (const Art& art : {kArt[1], kArt[2]}) {
        const Picture drawn = of(art.draw(1)), bitmap = committed(art.bitmap);
        EXPECT_EQ(drawn.pixels, bitmap.pixels) << art.name;
    }
}

// Drawn afresh, not stretched from 1x, yet where the 1x one has its parts.
TEST(ScaledArt, NotTheOneXPictureStretchedButItsLayout) {
    for (const Art& art : kArt)
        for (double scale : {1.5, 2.0, 3.0}) {
            SCOPED_TRACE(std::string(art.name) + " at " + std::to_string(scale));
            const Picture drawn = of(art.draw(scale));
            const Picture stretch = stretched(committed(art.bitmap), drawn.width, drawn.height);
            size_t differ = 0, close = 0;
            for (size_t i = 0; i < drawn.pixels.size(); ++i) {
                const int d = channelDistance(drawn.pixels[i], stretch.pixels[i]);
                differ += d != 0;
                close += d <= 48;
            }
            EXPECT_GE(differ, 16u);
            // At whole scales stretching puts each part where it belongs.
            if (scale == std::floor(scale)) {
                EXPECT_GE(static_cast<double>(close) / static_cast<double>(drawn.pixels.size()), 0.9);
            }
        }
}

TEST(ScaledArt, HandleIsSeeThroughOnlyWhereTheOneXHandleIs) {
    for (double scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0}) {
        SCOPED_TRACE(scale);
        const Picture h = of(handleAt(scale));
        const int first = px(kHandleLeft, scale);
        const int one = px(1, scale), lastColumn = px(kHandleLeft + 13, scale) - first, notchTop = px(3, scale),
                  notchBottom = px(4, scale), oneColumn = px(kHandleLeft + 1, scale) - first;
        for (int y = 0; y < h.height; ++y)
            for (int x = 0; x < h.width; ++x) {
                const bool seeThrough =
                    (y < one && x < lastColumn) || (x < oneColumn && y >= notchTop && y < notchBottom);
                EXPECT_EQ(h.at(x, y) == kWhite, seeThrough) << "at " << x << ", " << y;
            }
        // Dark at the right and the bottom.
        EXPECT_EQ(h.at(h.width - 1, h.height / 2), 0u);
        EXPECT_EQ(h.at(h.width / 2, h.height - 1), 0u);
    }
}

TEST(ScaledArt, BodyKeepsItsFrameAndSlot) {
    for (double scale : {1.25, 1.5, 2.0, 3.0, 4.0}) {
        SCOPED_TRACE(scale);
        const Picture b = of(bodyAt(scale));
        const int middle = b.height / 2;
        // Its 1x column c as the panel maps it.
        auto column = [&](int c) { return px(kBodyLeft + c, scale) - px(kBodyLeft, scale); };
        EXPECT_EQ(b.at(0, 0), kWhite);                  // outside the rounded end
        EXPECT_EQ(b.at(0, middle), 0x404040u);          // the outline
        EXPECT_EQ(b.at(column(1), middle), kWhite);     // the rim
        EXPECT_EQ(b.at(column(2), middle), 0x9B9B9Bu);  // the inside
        EXPECT_EQ(b.at(column(7), middle), 0u);         // the slot
        EXPECT_EQ(b.at(column(7), px(kBodyTop + 3, scale) - px(kBodyTop, scale)), 0x9B9B9Bu);  // above the slot
        // Each side's outline and rim as wide as their 1x columns map to.
        for (int c : {0, 1, 13, 14})
            for (int x = column(c); x < column(c + 1); ++x)
                EXPECT_EQ(b.at(x, middle), c == 0 || c == 14 ? 0x404040u : kWhite) << "column " << c << ", x " << x;
    }
}

// Where the fader and the read-out go, and between the text and the right
// bracket, the panel is plain grey: the lettering stays in its areas.
TEST(ScaledArt, PanelIsPlainGreyUnderTheFaderAndTheReadOut) {
    const Area plain[] = {
        {"fader", 173, 85, 188, 221},
        {"read-out", 165, 251, 195, 265},
        {"right of the text", 152, 85, 213, 221},
    };
    for (double scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
        const Picture p = of(drawPanelAt(scale));
        for (const Area& a : plain) {
            int other = 0;
            for (int y = px(a.top, scale); y < px(a.bottom, scale); ++y)
                for (int x = px(a.left, scale); x < px(a.right, scale); ++x) other += p.at(x, y) != kPanelGrey;
            EXPECT_EQ(other, 0) << a.name << " at " << scale;
        }
    }
}

// The engraved stripes alternate row by row, with no panel grey between
// them at any scale.
TEST(ScaledArt, StripeBandsLeaveNoGaps) {
    constexpr uint32_t kDark = 0xA6A9B0, kLight = 0xE8EAED;
    for (double scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
        SCOPED_TRACE(scale);
        const Picture p = of(drawPanelAt(scale));
        // Rows 12 to 26 of the 1x panel: eight dark stripes, seven light.
        int runs = 0;
        uint32_t previous = 0;
        for (int y = px(12, scale); y < px(27, scale); ++y) {
            const uint32_t c = p.at(px(14, scale), y);
            EXPECT_TRUE(c == kDark || c == kLight) << "row " << y;
            for (int x = px(14, scale); x < px(30, scale); ++x) ASSERT_EQ(p.at(x, y), c) << x << ", " << y;
            runs += c != previous;
            previous = c;
        }
        EXPECT_EQ(runs, 15);
        EXPECT_EQ(p.at(px(14, scale), px(12, scale)), kDark);
        EXPECT_EQ(previous, kDark);
    }
}

// The ink of each text as much as the 1x bitmap's, grown with the area.
TEST(ScaledArt, PanelIsLetteredWhereTheOneXPanelIs) {
    struct Text {
        Area area;
        uint32_t ground;
    };
    const Text texts[] = {
        {{"title", 20, 27, 217, 67}, kPanelGrey},          {{"caption", 30, 84, 150, 118}, kPanelGrey},
        {{"instructions", 38, 128, 152, 202}, kPanelGrey}, {{"markers", 20, 128, 37, 202}, kPanelGrey},
        {{"OUTPUTS", 4, 120, 18, 186}, kPanelGrey},        {{"logo", 14, 240, 160, 271}, kPanelGrey},
        {{"credit", 56, 272, 181, 295}, 0x18244E},
    };
    auto ink = [](const Picture& p, const Text& t, double scale) {
        long count = 0;
        for (int y = px(t.area.top, scale); y < px(t.area.bottom, scale); ++y)
            for (int x = px(t.area.left, scale); x < px(t.area.right, scale); ++x)
                count += std::abs(luma(p.at(x, y)) - luma(t.ground)) > 60;
        return static_cast<double>(count) / (scale * scale);
    };
    const Picture one = committed("panel.bmp");
    for (double scale : {1.5, 2.0, 3.0}) {
        const Picture p = of(drawPanelAt(scale));
        for (const Text& t : texts) {
            const double expected = ink(one, t, 1);
            ASSERT_GT(expected, 20) << t.area.name;
            EXPECT_GT(ink(p, t, scale), 0.5 * expected) << t.area.name << " at " << scale;
            EXPECT_LT(ink(p, t, scale), 2.0 * expected) << t.area.name << " at " << scale;
        }
    }
}

// For people to look at: build/<preset>/bin/scaled-panel-*.png.
TEST(ScaledArt, PanelPictures) {
    for (double scale : {1.5, 2.0}) {
        const ScaledPicture p = drawPanelAt(scale);
        char name[64];
        std::snprintf(name, sizeof name, "scaled-panel-%gx.png", scale);
        EXPECT_TRUE(writePngFile(programDirectory() + name, p.pixels, p.width, p.height));
    }
}

}  // namespace
