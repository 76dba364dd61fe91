// The number texts for values no parameter of ours can produce through a
// host request: huge whole parts, other limits.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "framework/vst_string.h"

namespace {

// Runs float2string at a chosen limit and hands its text back as a string, so that the cases read
// as value, limit and expected text. The decibel and copy tests call dB2string and vst_strncpy on
// local buffers instead. Buffers filled with 0x5a beforehand show both a missing terminator and a
// write beyond the limit.
std::string floatText(float value, VstInt32 limit) {
    // For limit 8 this is ten bytes: eight characters, the terminator at index 8 and a guard at
    // index 9.
    std::vector<char> buffer(static_cast<size_t>(limit) + 2, '\x5a');
    float2string(value, buffer.data(), limit);
    EXPECT_EQ(buffer[static_cast<size_t>(limit) + 1], '\x5a') << "wrote past the limit for " << value;
    EXPECT_EQ(buffer[static_cast<size_t>(limit)], 0);
    return buffer.data();
}

// The sign counts towards the eight characters, so -12.0412006 loses its last digits. Negative
// zero drops its sign, but -1e-30 keeps it.
TEST(FloatText, CutsTheExpansionWithoutRounding) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0.000000"},         {-0.0f, "0.000000"},    {0.1f, "0.100000"},       {0.9999999f, "0.999999"},
        {-12.0412006f, "-12.0412"}, {123.456f, "123.4560"}, {1234567.0f, "1234567."}, {12345678.0f, "12345678"},
        {-1234567.0f, "-1234567"},  {1e-30f, "0.000000"},   {-1e-30f, "-0.00000"},
    };
    for (const auto& c : cases) EXPECT_EQ(floatText(c.value, 8), c.text) << c.value;
}

TEST(FloatText, NonFiniteAndHugeValuesGetShortSoundTexts) {
    EXPECT_EQ(floatText(std::numeric_limits<float>::infinity(), 8), "inf");
    EXPECT_EQ(floatText(-std::numeric_limits<float>::infinity(), 8), "-inf");
    EXPECT_EQ(floatText(std::numeric_limits<float>::quiet_NaN(), 8), "nan");
    // Nine whole digits do not fit into eight characters, so the exponent form takes over; a minus
    // sign costs one mantissa digit.
    EXPECT_EQ(floatText(123456789.0f, 8), "1.23e+08");
    EXPECT_EQ(floatText(-12345678.0f, 8), "-1.2e+07");
    EXPECT_EQ(floatText(3e9f, 8), "3.00e+09");
    EXPECT_EQ(floatText(std::numeric_limits<float>::max(), 8), "3.40e+38");
    EXPECT_EQ(floatText(-std::numeric_limits<float>::max(), 8), "-3.4e+38");
}

TEST(FloatText, OtherLimitsKeepTheRule) {
    EXPECT_EQ(floatText(-12.0412006f, 12), "-12.04120063");
    // The cut may fall right after the point, which then stays.
    EXPECT_EQ(floatText(3.5f, 2), "3.");
    EXPECT_EQ(floatText(3.5f, 1), "3");
    EXPECT_EQ(floatText(3.5f, 0), "");
    EXPECT_EQ(floatText(std::numeric_limits<float>::infinity(), 2), "in");
}

// 20 * log10(0.25) is about -12.0412, and 1e30 gives 600.
TEST(DecibelText, FollowsTheSinglePrecisionSteps) {
    char text[9];
    dB2string(0.25f, text, 8);
    EXPECT_STREQ(text, "-12.0412");
    dB2string(0.0f, text, 8);
    EXPECT_STREQ(text, "-oo");
    dB2string(1e30f, text, 8);
    EXPECT_STREQ(text, "600.0000");
}

TEST(LimitedCopyDirect, PadsAndTerminatesAtTheLimit) {
    char buffer[8];
    std::memset(buffer, 0x5a, sizeof buffer);
    vst_strncpy(buffer, "abcdefgh", 5);
    // Built with explicit lengths, so the zero bytes are compared too.
    EXPECT_EQ(std::string(buffer, 6), std::string("abcde\0", 6));
    EXPECT_EQ(buffer[6], '\x5a');
    std::memset(buffer, 0x5a, sizeof buffer);
    vst_strncpy(buffer, "ab", 5);
    EXPECT_EQ(std::string(buffer, 6), std::string("ab\0\0\0\0", 6));
    EXPECT_EQ(buffer[6], '\x5a');
}

}  // namespace
