// The program bank, the parameter and the texts hosts show for them, all
// through the dispatcher and the record's parameter entries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "tests/support/recording_host.h"
#include "tests/support/test_plugin.h"

namespace {

// Drives one plug-in through short helpers that wrap the dispatcher opcodes. Names are read into
// 24 bytes, 23 characters and the terminator, and the display into 9. Each test gets a new
// instance, so the bank starts from its defaults every time.
class Programs : public ::testing::Test {
protected:
    void SetUp() override { plugin = createPlugin(host); }

    std::string programName() const { return plugin->text(effGetProgramName, 0, 24); }
    std::string display() const { return plugin->text(effGetParamDisplay, 0, 9); }
    VstIntPtr current() const { return plugin->dispatch(effGetProgram); }
    // The program number travels in the pointer-sized value argument, not in the 32-bit index, so
    // a number wider than 32 bits can reach the plug-in.
    void select(VstIntPtr program) const { plugin->dispatch(effSetProgram, 0, program); }
    void rename(const char* name) const {
        // The dispatcher takes a writable pointer, so the name is copied into a string first. That
        // string is gone when this helper returns, so a name read back later can't depend on its
        // storage.
        std::string text = name;
        plugin->dispatch(effSetProgramName, 0, 0, &text[0]);
    }

    // Declared before the plug-in so that it is destroyed after it.
    RecordingHost host;
    std::unique_ptr<PluginInstance> plugin;
};

TEST_F(Programs, FreshEffectIsOnProgramZeroAtAQuarter) {
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(plugin->getParameter(0), 0.25f);
    EXPECT_EQ(programName(), "Es-tereo");
    // The display is the gain in decibels: 20 * log10(0.25) is about -12.0412.
    EXPECT_EQ(display(), "-12.0412");
}

// Programs 0 to 3 have their own names and gains. The other four share the default name and a gain
// of 0.25, and their number counts from one, so program 4 reads "Tu programa 5".
TEST_F(Programs, BankHoldsThePresetsAndNumberedDefaults) {
    const struct {
        const char* name;
        float value;
    } bank[] = {{"Es-tereo", 0.25f},      {"Abieeerto", 0.5f},      {"Super-estereo", 0.75f}, {"Mega-estereo", 1.0f},
                {"Tu programa 5", 0.25f}, {"Tu programa 6", 0.25f}, {"Tu programa 7", 0.25f}, {"Tu programa 8", 0.25f}};
    for (VstInt32 p = 0; p < 8; ++p) {
        select(p);
        EXPECT_EQ(current(), p);
        EXPECT_EQ(programName(), bank[p].name) << "program " << p;
        EXPECT_EQ(plugin->getParameter(0), bank[p].value) << "program " << p;
    }
}

TEST_F(Programs, MegaEstereoIsFullWidthAtZeroDecibels) {
    select(3);
    EXPECT_EQ(plugin->getParameter(0), 1.0f);
    EXPECT_EQ(display(), "0.000000");
}

TEST_F(Programs, OutOfRangeProgramsAreIgnored) {
    // Starting from program 2 makes a refused selection distinguishable from a fall back to
    // program 0 or a clamp to program 7.
    select(2);
    const std::vector<VstIntPtr> wrong = {8, -1, 100, std::numeric_limits<VstInt32>::min(),
                                          std::numeric_limits<VstIntPtr>::max()};
    for (VstIntPtr program : wrong) {
        select(program);
        EXPECT_EQ(current(), 2) << program;
        EXPECT_EQ(plugin->getParameter(0), 0.75f) << program;
    }
#if INTPTR_MAX > INT32_MAX
    // Would wrap to program 1 if cut to 32 bits.
    select((VstIntPtr{1} << 32) + 1);
    EXPECT_EQ(current(), 2);
#endif
}

// The gain belongs to the program that is current when it is set. Writing 0.6 to program 1 leaves
// program 2 at its preset 0.75, and going back to program 1 finds 0.6 again, shown as 20 *
// log10(0.6), about -4.43697.
TEST_F(Programs, ParameterEditsTheCurrentProgram) {
    select(1);
    plugin->setParameter(0, 0.6f);
    select(2);
    EXPECT_EQ(plugin->getParameter(0), 0.75f);
    select(1);
    EXPECT_EQ(plugin->getParameter(0), 0.6f);
    EXPECT_EQ(display(), "-4.43697");
}

TEST_F(Programs, ParameterIsStoredUnclampedAndOtherIndicesIgnored) {
    for (float value : {0.0f, 1.5f, -1.0f, 1e30f}) {
        plugin->setParameter(0, value);
        EXPECT_EQ(plugin->getParameter(0), value);
    }
    // With 0.5 stored at index 0, a write through another index would show up as 0.9, and a read
    // through another index must give 0 and not the stored gain.
    plugin->setParameter(0, 0.5f);
    plugin->setParameter(1, 0.9f);
    plugin->setParameter(-1, 0.9f);
    EXPECT_EQ(plugin->getParameter(0), 0.5f);
    EXPECT_EQ(plugin->getParameter(1), 0.0f);
    EXPECT_EQ(plugin->getParameter(-7), 0.0f);
}

// Zero has no finite logarithm, so the display uses a fixed text in place of a number. The label
// and the name are separate texts that don't depend on the value.
TEST_F(Programs, ZeroReadsMinusInfinityWithTheDecibelLabel) {
    plugin->setParameter(0, 0.0f);
    EXPECT_EQ(display(), "-oo");
    EXPECT_EQ(plugin->text(effGetParamLabel, 0, 9), "dB");
    EXPECT_EQ(plugin->text(effGetParamName, 0, 9), "Gain");
}

TEST_F(Programs, LongNamesAreCutTo23Characters) {
    rename("abcdefghijklmnopqrstuvwxyz0123");
    // The name sent has 30 characters. The letters a to w are the first 23, and the terminator
    // takes the last of the 24 bytes.
    EXPECT_EQ(programName(), "abcdefghijklmnopqrstuvw");
}

// A name equal to the default text reads back with the program's one-based number, so program 1
// gives "Tu programa 2". The match is exact: one trailing space is enough to make it an ordinary
// name that is returned as it was set.
TEST_F(Programs, TheDefaultNameIsAlwaysNumbered) {
    select(1);
    rename("Tu programa");
    EXPECT_EQ(programName(), "Tu programa 2");
    select(5);
    rename("Mi mezcla");
    EXPECT_EQ(programName(), "Mi mezcla");
    select(6);
    rename("Tu programa ");  // not the whole-text default
    EXPECT_EQ(programName(), "Tu programa ");
}

TEST_F(Programs, RenamingChangesNothingElse) {
    select(2);
    rename("Otro");
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(plugin->getParameter(0), 0.75f);
    select(0);
    EXPECT_EQ(programName(), "Es-tereo");
}

TEST_F(Programs, NullTextBuffersAreRefused) {
    for (VstInt32 opcode : {effSetProgramName, effGetProgramName, effGetParamLabel, effGetParamDisplay, effGetParamName,
                            effGetEffectName, effGetVendorString, effGetProductString}) {
        // A return of 0 means the request was not handled. The set-name opcode is in the list too,
        // so the name is read once more afterwards to show that the null pointer didn't change it.
        EXPECT_EQ(plugin->dispatch(opcode, 0, 0, nullptr), 0) << opcode;
    }
    EXPECT_EQ(programName(), "Es-tereo");
}

struct DecibelCase {
    float value;
    const char* text;
};

class DecibelTexts : public ::testing::TestWithParam<DecibelCase> {};

// The expected texts have at most 8 characters, and digits that don't fit are cut, not rounded. A
// gain of 0.999999 is about -0.0000087 dB and reads "-0.00000", where rounding to five decimals
// would give "-0.00001". Zero and everything below it, negative infinity included, reads "-oo",
// while positive infinity and NaN have texts of their own.
TEST_P(DecibelTexts, MatchTheHostDisplay) {
    PluginHost host;
    auto plugin = createPlugin(host);
    plugin->setParameter(0, GetParam().value);
    EXPECT_EQ(plugin->text(effGetParamDisplay, 0, 9), GetParam().text) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Entry, DecibelTexts,
                         ::testing::Values(DecibelCase{0.25f, "-12.0412"}, DecibelCase{0.5f, "-6.02060"},
                                           DecibelCase{0.75f, "-2.49877"}, DecibelCase{1.0f, "0.000000"},
                                           DecibelCase{0.01f, "-40.0000"}, DecibelCase{0.00001f, "-100.000"},
                                           DecibelCase{0.999999f, "-0.00000"}, DecibelCase{1.5f, "3.521825"},
                                           DecibelCase{0.6f, "-4.43697"}, DecibelCase{0.0f, "-oo"},
                                           DecibelCase{-0.0f, "-oo"}, DecibelCase{-1.0f, "-oo"},
                                           DecibelCase{-std::numeric_limits<float>::infinity(), "-oo"},
                                           DecibelCase{std::numeric_limits<float>::infinity(), "inf"},
                                           DecibelCase{std::numeric_limits<float>::quiet_NaN(), "nan"},
                                           DecibelCase{std::numeric_limits<float>::max(), "770.6368"},
                                           DecibelCase{std::numeric_limits<float>::denorm_min(), "-897.069"}));

// One text opcode and the longest text it may return, not counting the terminator.
struct LimitedText {
    const char* what;
    VstInt32 opcode;
    size_t limit;  // the host's buffer is limit + 1 bytes
};

class LimitedTexts : public ::testing::TestWithParam<LimitedText> {};

// Writes up to and including the terminator at the limit, never past it;
// other parameter indices leave the buffer as it was.
TEST_P(LimitedTexts, StayInsideTheHostsBuffer) {
    const LimitedText& c = GetParam();
    PluginHost host;
    auto plugin = createPlugin(host);
    // The buffer has room for the text, its terminator and one guard byte. The fill is non-zero,
    // so it can't be mistaken for a terminator and any write to the guard byte shows.
    std::vector<char> buffer(c.limit + 2, '\x5a');
    plugin->dispatch(c.opcode, 0, 0, buffer.data());
    EXPECT_LE(std::strlen(buffer.data()), c.limit) << c.what;
    EXPECT_EQ(buffer[c.limit + 1], '\x5a') << c.what << " wrote past the host's buffer";

    if (c.opcode == effGetProgramName) return;  // no index
    // The same buffer serves all three indices, because none of them may change a single byte of
    // it.
    std::vector<char> untouched(c.limit + 2, '\x5a');
    for (VstInt32 index : {1, -1, 1000}) {
        plugin->dispatch(c.opcode, index, 0, untouched.data());
        for (char byte : untouched) ASSERT_EQ(byte, '\x5a') << c.what << " index " << index;
    }
}

INSTANTIATE_TEST_SUITE_P(Entry, LimitedTexts,
                         ::testing::Values(LimitedText{"name", effGetParamName, 8},
                                           LimitedText{"label", effGetParamLabel, 8},
                                           LimitedText{"display", effGetParamDisplay, 8},
                                           LimitedText{"program name", effGetProgramName, 23}));

// Byte 9 is the guard: both texts may fill bytes 0 to 8 and nothing more. The short name shows
// that the bytes after the text are zeroed up to the limit, and the 8-character display shows that
// the terminator still fits.
TEST(LimitedCopy, WritesLimitPlusOneBytesAndNoMore) {
    PluginHost host;
    auto plugin = createPlugin(host);
    // The parameter name "Gain" padded with zeros up to byte 8.
    char buffer[10];
    std::memset(buffer, 0x5a, sizeof buffer);
    plugin->dispatch(effGetParamName, 0, 0, buffer);
    EXPECT_STREQ(buffer, "Gain");
    for (int i = 4; i <= 8; ++i) EXPECT_EQ(buffer[i], 0) << i;
    EXPECT_EQ(buffer[9], '\x5a');
    // A full-length display text ends with the terminator at byte 8.
    plugin->setParameter(0, 0.25f);
    std::memset(buffer, 0x5a, sizeof buffer);
    plugin->dispatch(effGetParamDisplay, 0, 0, buffer);
    EXPECT_EQ(std::string(buffer, 8), "-12.0412");
    EXPECT_EQ(buffer[8], 0);
    EXPECT_EQ(buffer[9], '\x5a');
}

TEST(LimitedCopy, ProgramNamesFitTwentyFourBytes) {
    PluginHost host;
    auto plugin = createPlugin(host);
    // 40 characters exceed the limit of 23, so the cut and the terminator at byte 23 are both
    // exercised. Byte 24 is the guard.
    std::string name(40, 'x');
    plugin->dispatch(effSetProgramName, 0, 0, &name[0]);
    char buffer[25];
    std::memset(buffer, 0x5a, sizeof buffer);
    plugin->dispatch(effGetProgramName, 0, 0, buffer);
    EXPECT_EQ(std::strlen(buffer), 23u);
    EXPECT_EQ(buffer[23], 0);
    EXPECT_EQ(buffer[24], '\x5a');
}

}  // namespace
