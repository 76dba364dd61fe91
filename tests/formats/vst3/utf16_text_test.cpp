/*
 * Checks the conversions between UTF-8 and UTF-16 and the cutting of texts to fixed fields, with
 * characters of one to four bytes and with malformed input.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "formats/vst3/utf16_text.h"

namespace {

TEST(Utf16TextTest, TextsRoundTripThroughUtf16) {
    const char* texts[] = {"Gain", "Es-tereo", "\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC 5", "\xF0\x9F\x8E\xB5", ""};
    for (const char* text : texts) {
        vst3::String128 wide;
        toUtf16(wide, 128, text);
        char back[512];
        ASSERT_TRUE(fromUtf16(wide, 128, back, sizeof back)) << text;
        EXPECT_STREQ(back, text);
    }
    vst3::String128 wide;
    toUtf16(wide, 128, "\xF0\x9F\x8E\xB5");
    // U+1F3B5 less 0x10000 is 0xF3B5; its upper bits 0x3C go onto 0xD800 and its lower ten, 0x3B5,
    // onto 0xDC00.
    EXPECT_EQ(wide[0], 0xD83C);
    EXPECT_EQ(wide[1], 0xDFB5);
    EXPECT_EQ(wide[2], 0);
}

TEST(Utf16TextTest, FieldsAreCutAtWholeCharacters) {
    char field[4];
    copyCut(field, sizeof field, "ab\xC3\xA9");  // the two-byte character does not fit
    EXPECT_STREQ(field, "ab");
    copyCut(field, sizeof field, "abcdef");
    EXPECT_STREQ(field, "abc");

    vst3::char16 wide[3];
    toUtf16(wide, 3, "a\xF0\x9F\x8E\xB5");  // no room for both halves of the pair
    EXPECT_EQ(wide[0], 'a');
    EXPECT_EQ(wide[1], 0);
}

TEST(Utf16TextTest, LoneSurrogatesAndOverlongTextsAreRefused) {
    const vst3::char16 lone[] = {'a', 0xD800, 'b', 0};
    const vst3::char16 trailing[] = {0xDC00, 0};
    char out[16];
    EXPECT_FALSE(fromUtf16(lone, 128, out, sizeof out));
    EXPECT_FALSE(fromUtf16(trailing, 128, out, sizeof out));
    const vst3::char16 longer[] = {'a', 'b', 'c', 'd', 0};
    // Four characters and the ending zero need five bytes, so this is refused and not cut, unlike
    // in copyCut.
    EXPECT_FALSE(fromUtf16(longer, 128, out, 4));
    EXPECT_TRUE(fromUtf16(longer, 3, out, 4)) << "only the units within the limit are read";
    EXPECT_STREQ(out, "abc");
}

}  // namespace
