#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "formats/vst3/parameter_text.h"

namespace {

TEST(ParameterTextTest, GainReadsAsTheVstDisplay) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{0.25, "-12.0412"}, {0.5, "-6.02060"}, {0.0, "-oo"}, {1.0, "0.000000"}};
    for (const Case& c : cases) {
        char text[kParameterTextSize];
        gainText(c.value, text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
}

TEST(ParameterTextTest, GainTextsParseBackToTheirValue) {
    struct Case {
        const char* text;
        bool accepted;
        double value;
    };
    const double minusSix = std::pow(10.0, -6.0 / 20.0);
    const Case cases[] = {
        {"-6", true, minusSix},
        {"-6 dB", true, minusSix},
        {"-6dB", true, minusSix},
        {"  -6.0 db  ", true, minusSix},
        {"-6.02 dB", true, std::pow(10.0, -6.02 / 20.0)},
        {"-12.0412", true, std::pow(10.0, -12.0412 / 20.0)},
        {"-oo", true, 0.0},
        {"-oo dB", true, 0.0},
        {"-inf", true, 0.0},
        {"0", true, 1.0},
        {"+6", true, 1.0},  // held to the top
        {"12 dB", true, 1.0},
        {"", false, 0},
        {"dB", false, 0},
        {"-6 dBx", false, 0},
        {"-6,5", false, 0},
        {"six", false, 0},
        {"--6", false, 0},
        {"nan", false, 0},
    };
    for (const Case& c : cases) {
        double value = -1;
        EXPECT_EQ(parseGainText(c.text, &value), c.accepted) << '"' << c.text << '"';
        if (c.accepted) {
            EXPECT_NEAR(value, c.value, 1e-12) << '"' << c.text << '"';
        }
    }
}

TEST(ParameterTextTest, ShownGainTextsReadBackAsTheirValue) {
    for (double value : {0.001, 0.1, 0.25, 0.33, 0.5, 0.9, 1.0}) {
        char shown[kParameterTextSize];
        gainText(value, shown);
        double parsed = -1;
        ASSERT_TRUE(parseGainText(shown, &parsed)) << shown;
        EXPECT_NEAR(parsed, value, value * 1e-5) << shown;
    }
}

TEST(ParameterTextTest, BypassAndProgramBothWays) {
    EXPECT_STREQ(bypassText(0), "Off");
    EXPECT_STREQ(bypassText(1), "On");
    double value = -1;
    EXPECT_TRUE(parseBypassText(" on ", &value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(parseBypassText("Off", &value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(parseBypassText("onn", &value));

    // Hosts choose program k of four as k/3; values between go to the nearest.
    const struct {
        double value;
        int index;
    } picks[] = {{0, 0}, {1.0 / 3, 1}, {2.0 / 3, 2}, {1, 3}, {0.16, 0}, {0.17, 1}, {-1, 0}, {2, 3}, {NAN, 0}};
    for (const auto& p : picks) EXPECT_EQ(programIndex(p.value, 4), p.index) << p.value;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(programIndex(programValue(k, 4), 4), k);

    const char* names[] = {"Es-tereo", "Abieeerto", "Super-estereo", "Mega-estereo"};
    EXPECT_TRUE(parseProgramText("Super-estereo", names, 4, &value));
    EXPECT_DOUBLE_EQ(value, 2.0 / 3);
    EXPECT_FALSE(parseProgramText("super-estereo", names, 4, &value));
}

}  // namespace
