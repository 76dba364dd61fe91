// ambivell-host scope: the figures for signals whose answer is known, the
// before/after ratio of a widened file, and the picture itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <utility>

#include "tests/support/audio_fixture.h"
#include "tests/support/cli_paths.h"
#include "tests/support/png_read.h"

namespace {

// The decoded pixels, three bytes each, row after row without padding. At width 408 the pixel (10,
// 2) starts at byte (2 * 408 + 10) * 3 = 2478. Coordinates are not checked, so callers verify the
// picture's size first.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
    }
    bool lit(int x, int y) const { return at(x, y)[1] > 60; }  // the points are green
};

Picture readPng(const std::string& path) {
    RgbPicture read = readRgbPng(path);
    Picture picture;
    picture.width = read.width;
    picture.height = read.height;
    picture.rgb = std::move(read.rgb);
    return picture;
}

// The channels are plain functions of the time in seconds, so a case can pair any two of them.
struct FigureCase {
    const char* name;
    float (*left)(double t);
    float (*right)(double t);
    const char* figures;
};

// 100 Hz at half of full scale, which peaks at 20 log10(0.5) = -6.0 dBFS.
float sine(double t) { return static_cast<float>(0.5 * std::sin(2 * M_PI * 100 * t)); }
float cosine(double t) { return static_cast<float>(0.5 * std::cos(2 * M_PI * 100 * t)); }
float negSine(double t) { return -sine(t); }
float silence(double) { return 0; }
float quieterSine(double t) { return 0.5f * sine(t); }

class ScopeFigures : public testing::TestWithParam<FigureCase> {};

TEST_P(ScopeFigures, KnownSignalsGiveKnownFigures) {
    const FigureCase& c = GetParam();
    ScratchFolder folder;
    AudioData data;
    // One second holds exactly 100 periods, so the products of sine and cosine cancel out and the
    // correlation comes to 0.00 instead of a small remainder.
    for (int i = 0; i < 44100; ++i) {
        const double t = i / 44100.0;
        data.samples.insert(data.samples.end(), {c.left(t), c.right(t)});
    }
    writeAudio(folder.file("in.wav"), data);
    const ProgramResult result = runHost({"scope", folder.file("in.wav"), folder.file("scope.png")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(c.figures), std::string::npos) << c.figures << "\n" << result.out;
    const Picture picture = readPng(folder.file("scope.png"));
    // One panel of 360 pixels with 24 on either side makes 408.
    EXPECT_EQ(picture.width, 408);
    EXPECT_EQ(picture.height, 502);
}

// The widths agree with side over middle, (l - r) / 2 against (l + r) / 2. LeftOnly has both
// equal, so 1.00; LeftLouder has 0.25 against 0.75, so 0.33; OppositePhase has no middle, so inf.
// Correlation divides by the level of both channels, so one silent channel already makes it n/a.
INSTANTIATE_TEST_SUITE_P(
    Signals, ScopeFigures,
    testing::Values(FigureCase{"Mono", sine, sine, "correlation +1.00, width 0.00, peak -6.0 dBFS"},
                    FigureCase{"OppositePhase", sine, negSine, "correlation -1.00, width inf"},
                    FigureCase{"QuarterTurnApart", sine, cosine, "correlation +0.00, width 1.00"},
                    FigureCase{"LeftOnly", sine, silence, "correlation n/a, width 1.00"},
                    FigureCase{"Silence", silence, silence, "correlation n/a, width n/a, peak -inf dBFS"},
                    FigureCase{"LeftLouder", sine, quieterSine, "correlation +1.00, width 0.33"}),
    [](const testing::TestParamInfo<FigureCase>& p) { return std::string(p.param.name); });

TEST(Scope, WideningRaisesTheWidthByTheSideFactorAndShowsBothPanels) {
    ScratchFolder folder;
    writeAudio(folder.file("before.wav"), testSignal(20000, 0.2f));
    // Has to succeed first, as it makes the after.wav that the scope reads next.
    ASSERT_EQ(runHost({"process", pluginPath(), folder.file("before.wav"), folder.file("after.wav"), "--program",
                       "Mega-estereo"})
                  .status,
              0);
    const ProgramResult result =
        runHost({"scope", folder.file("before.wav"), folder.file("after.wav"), folder.file("both.png")});
    ASSERT_EQ(result.status, 0) << result.err;
    // The side is raised by 1 + 1.5 g = 2.5, the mid kept.
    EXPECT_NE(result.out.find("width after / before: 2.50"), std::string::npos) << result.out;

    const Picture picture = readPng(folder.file("both.png"));
    // A second panel adds its 360 pixels and a gap of 24: 408 + 384 = 792.
    ASSERT_EQ(picture.width, 792);
    ASSERT_EQ(picture.height, 502);
}

TEST(Scope, MonoIsAVerticalLineAndOppositePhaseAHorizontalOne) {
    ScratchFolder folder;
    AudioData mono, opposite;
    // 4410 frames are a tenth of a second, ten full periods, so the points reach both ways from
    // the centre.
    for (int i = 0; i < 4410; ++i) {
        const float v = sine(i / 44100.0);
        mono.samples.insert(mono.samples.end(), {v, v});
        opposite.samples.insert(opposite.samples.end(), {v, -v});
    }
    writeAudio(folder.file("mono.wav"), mono);
    writeAudio(folder.file("opposite.wav"), opposite);
    // Both signals go into one picture, the first file in the left panel and the second in the
    // right.
    ASSERT_EQ(runHost({"scope", folder.file("mono.wav"), folder.file("opposite.wav"), folder.file("p.png")}).status, 0);
    const Picture p = readPng(folder.file("p.png"));
    ASSERT_EQ(p.width, 792);
    // Panel centres: x = 24 + 180 and 24 + 384 + 180, y = 64 + 180.
    const int y = 64 + 180, left = 24 + 180, right = 24 + 384 + 180;
    // Each panel is probed 100 pixels from its centre, well inside its half width of 180, on both
    // sides along the expected line and on both sides across it. The dark points matter as much:
    // without them a panel filled with light would pass.
    EXPECT_TRUE(p.lit(left, y - 100) && p.lit(left, y + 100));
    EXPECT_FALSE(p.lit(left - 100, y) || p.lit(left + 100, y));
    EXPECT_TRUE(p.lit(right - 100, y) && p.lit(right + 100, y));
    EXPECT_FALSE(p.lit(right, y - 100) || p.lit(right, y + 100));
}

}  // namespace
