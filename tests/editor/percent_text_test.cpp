// The read-out's text for every kind of value a host can set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "editor/percent_text.h"

namespace {

// Runs percentToString over a table of float values and compares the text it writes with the text
// expected. Each PercentCase becomes one run of the single test body, so a new value needs only a
// new row below.
struct PercentCase {
    float value;
    const char* text;
};

class PercentText : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PercentText, IsTheRoundedWholePercentage) {
    char text[32];
    // Leaves no zero byte in the buffer, so the terminator EXPECT_STREQ relies on must come from
    // percentToString.
    std::memset(text, 'x', sizeof text);
    percentToString(GetParam().value, text);
    EXPECT_STREQ(text, GetParam().text);
    // Twelve characters is the longest row, "-2147483648%"; with its terminator it takes 13 bytes.
    EXPECT_LE(std::strlen(text), 12u);
}

constexpr float kInf = std::numeric_limits<float>::infinity();

// The rows fit adding 0.5 and cutting toward zero: 12.5 gives 13, but -25 becomes -24.5 and so
// -24.
INSTANTIATE_TEST_SUITE_P(Editor, PercentText,
                         ::testing::Values(PercentCase{0.75f, "75%"}, PercentCase{0.256f, "26%"},
                                           PercentCase{0.254f, "25%"}, PercentCase{0.25f, "25%"},
                                           PercentCase{0.0f, "0%"}, PercentCase{1.0f, "100%"},
                                           PercentCase{0.125f, "13%"}, PercentCase{-0.004f, "0%"},
                                           PercentCase{-0.25f, "-24%"}, PercentCase{2.5f, "250%"},
                                           // Beyond what an int holds, and not numbers at all.
                                           PercentCase{1e30f, "2147483647%"}, PercentCase{kInf, "2147483647%"},
                                           PercentCase{-1e30f, "-2147483648%"}, PercentCase{-kInf, "-2147483648%"},
                                           PercentCase{std::numeric_limits<float>::quiet_NaN(), "--%"}));

}  // namespace
