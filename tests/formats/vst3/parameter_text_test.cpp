/*
 * Checks how bypass and program values turn into text or an index and back, including rounding and
 * input out of range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "formats/vst3/parameter_text.h"

namespace {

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
    // Scaled by 3, 0.16 is 0.48 and goes to 0, while 0.17 is 0.51 and goes to 1. Values outside
    // 0..1 take the nearest end.
    for (const auto& p : picks) EXPECT_EQ(programIndex(p.value, 4), p.index) << p.value;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(programIndex(programValue(k, 4), 4), k);
}

}  // namespace
