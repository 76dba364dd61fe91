// What a host learns from the entry and the record before any audio flows.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/recording_host.h"
#include "tests/support/test_plugin.h"

namespace {

// Checks the plug-in as a host first meets it: through the exported entry, then the AEffect record
// the entry returns, then the answers to dispatcher requests. Tests that need an instance make
// their own with createPlugin, so no parameter or program carries over from one to the next.
// RecordingHost stands in where the calls back to the host matter, as its list shows how many
// there were and with what arguments. The two tables at the end drive one test body each, for
// texts written into a host buffer and for requests that must leave it alone.
TEST(Entry, AsksTheVersionOnceWithNoEffectAndNothingElse) {
    RecordingHost host;
    auto plugin = createPlugin(host);
    ASSERT_TRUE(plugin);
    ASSERT_EQ(host.calls.size(), 1u);
    const RecordingHost::Call& call = host.calls[0];
    EXPECT_EQ(call.opcode, audioMasterVersion);
    EXPECT_FALSE(call.hadEffect);
    EXPECT_EQ(call.index, 0);
    EXPECT_EQ(call.value, 0);
    EXPECT_EQ(call.opt, 0.0f);
}

// The one recorded call shows that the entry did ask for the version and gave up on the answer 0,
// rather than failing before it reached the host.
TEST(Entry, VersionZeroHostGetsNoEffect) {
    RecordingHost host;
    host.versionAnswer = 0;
    std::string error;
    EXPECT_FALSE(PluginInstance::create(pluginLibrary(), host, &error));
    EXPECT_EQ(host.calls.size(), 1u);
}

// Calls the raw entry, since PluginInstance::create takes a host object and so could not pass a
// null callback.
TEST(Entry, NullHostCallbackGetsNoEffect) { EXPECT_EQ(pluginLibrary().entry()(nullptr), nullptr); }

TEST(Entry, BothExportNamesAreOneFunction) {
    void* modern = pluginLibrary().symbol("VSTPluginMain");
    void* old = pluginLibrary().symbol("main");
    // Must come before the comparison: two names that both failed to resolve would be equal as
    // null pointers.
    ASSERT_NE(modern, nullptr);
    EXPECT_EQ(modern, old);
}

// All values are set before the first is read back, so a parameter shared between instances would
// show 63/64 everywhere. Dividing by 64 is exact in a float, which lets the comparison be exact
// too. The host is declared first and so outlives the instances.
TEST(Entry, ManyInstancesLiveSideBySideAndGoAway) {
    PluginHost host;
    std::vector<std::unique_ptr<PluginInstance>> plugins;
    for (int i = 0; i < 64; ++i) plugins.push_back(createPlugin(host));
    for (size_t i = 0; i < plugins.size(); ++i) plugins[i]->setParameter(0, static_cast<float>(i) / 64.0f);
    for (size_t i = 0; i < plugins.size(); ++i) EXPECT_EQ(plugins[i]->getParameter(0), static_cast<float>(i) / 64.0f);
    plugins.clear();
}

TEST(Record, HoldsTheIdentityAndLayout) {
    PluginHost host;
    auto plugin = createPlugin(host);
    const AEffect* e = plugin->effect();
    EXPECT_EQ(e->magic, 0x56737450);
    EXPECT_EQ(e->uniqueID, static_cast<VstInt32>(0x416d566c));  // "AmVl"
    EXPECT_EQ(e->numInputs, 2);
    EXPECT_EQ(e->numOutputs, 2);
    EXPECT_EQ(e->numPrograms, 8);
    EXPECT_EQ(e->numParams, 1);
    EXPECT_EQ(e->version, 1);
    EXPECT_EQ(e->initialDelay, 0);
    EXPECT_EQ(e->resvd1, 0);
    EXPECT_EQ(e->resvd2, 0);
    EXPECT_NE(e->object, nullptr);
    EXPECT_NE(e->dispatcher, nullptr);
    EXPECT_NE(e->process, nullptr);
    EXPECT_NE(e->processReplacing, nullptr);
    EXPECT_NE(e->processDoubleReplacing, nullptr);
    // Sized from the record's own field, so the comparison covers the whole reserved tail.
    const char zeros[sizeof e->future] = {};
    EXPECT_EQ(std::memcmp(e->future, zeros, sizeof zeros), 0);
}

// Compares the whole flag word, so an additional flag fails the test just as a lost one does.
TEST(Record, FlagsAreReplacingDoubleReplacingAndEditorOnly) {
    PluginHost host;
    auto plugin = createPlugin(host);
    EXPECT_EQ(plugin->effect()->flags, effFlagsCanReplacing | effFlagsCanDoubleReplacing | effFlagsHasEditor);
}

TEST(Record, EditorRectangleIsThePanelBeforeAnyOpen) {
    PluginHost host;
    auto plugin = createPlugin(host);
    // The request takes the address of a pointer and the plug-in points it at a rectangle, hence
    // the null check before the fields are read.
    ERect* rect = nullptr;
    ASSERT_EQ(plugin->dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 305);
    EXPECT_EQ(rect->right, 237);
}

TEST(Record, OldAccumulatingProcessTouchesNothing) {
    PluginHost host;
    auto plugin = createPlugin(host);
    float left[4] = {0.5f, -0.5f, 1, 0}, right[4] = {-0.5f, 0.5f, 0, 1};
    // The 9s tell the possible behaviours apart: for the first left sample of 0.5, adding would
    // leave 9.5 and replacing 0.5, while an untouched buffer still holds 9.
    float outL[4] = {9, 9, 9, 9}, outR[4] = {9, 9, 9, 9};
    float* in[2] = {left, right};
    float* out[2] = {outL, outR};
    plugin->effect()->process(plugin->effect(), in, out, 4);
    for (float v : outL) EXPECT_EQ(v, 9.0f);
    for (float v : outR) EXPECT_EQ(v, 9.0f);
}

struct IdentityText {
    VstInt32 opcode;
    // Longest text in characters, without the terminator; the host's buffer is one byte larger.
    size_t limit;
    const char* expected;
};

class IdentityTexts : public ::testing::TestWithParam<IdentityText> {};

// Each answer fits the host's buffer of limit + 1 bytes and leaves the byte
// after it alone.
TEST_P(IdentityTexts, FillExactlyTheHostsBuffer) {
    const IdentityText& c = GetParam();
    PluginHost host;
    auto plugin = createPlugin(host);
    // One byte beyond the host's buffer acts as a guard. For the effect name, limit 32 gives 34
    // bytes: 0 to 32 are the buffer and 33 is the guard.
    std::vector<char> buffer(c.limit + 2, '\x5a');
    EXPECT_EQ(plugin->dispatch(c.opcode, 0, 0, buffer.data()), 1);
    EXPECT_STREQ(buffer.data(), c.expected);
    // Starts at the terminator and runs to the buffer's last byte, so the rest must be zero filled
    // and not just terminated. "Ambivell" has 8 characters, so bytes 8 to 32 are checked.
    for (size_t i = std::strlen(c.expected); i <= c.limit; ++i) EXPECT_EQ(buffer[i], 0) << "byte " << i;
    EXPECT_EQ(buffer[c.limit + 1], '\x5a') << "the byte after the buffer was written";
}

INSTANTIATE_TEST_SUITE_P(Entry, IdentityTexts,
                         ::testing::Values(IdentityText{effGetEffectName, 32, "Ambivell"},
                                           IdentityText{effGetVendorString, 64, "Corvane Audio DSP"},
                                           IdentityText{effGetProductString, 64, "Corvane Ambivell"}));

// One request and the answer due to it. The first field only labels failures, and withBuffer
// chooses between a filled buffer and a null pointer as the request's last argument.
struct DefaultAnswer {
    const char* what;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    bool withBuffer;
    VstIntPtr expected;
};

class DefaultAnswers : public ::testing::TestWithParam<DefaultAnswer> {};

// The framework's answers, and nothing written into what the host passed.
TEST_P(DefaultAnswers, AreTheFrameworks) {
    const DefaultAnswer& c = GetParam();
    RecordingHost host;
    auto plugin = createPlugin(host);
    char buffer[512];
    // A nonzero fill makes even a single terminator written by the plug-in visible.
    std::memset(buffer, 0x5a, sizeof buffer);
    void* ptr = c.withBuffer ? buffer : nullptr;
    EXPECT_EQ(plugin->dispatch(c.opcode, c.index, c.value, ptr), c.expected) << c.what;
    if (c.withBuffer) {
        for (char byte : buffer) ASSERT_EQ(byte, '\x5a') << c.what << " wrote into the host's buffer";
    }
    // The one call is the version question from creation, so the request itself must have added
    // none.
    EXPECT_EQ(host.calls.size(), 1u) << c.what << " called the host";
}

// Resume and suspend are the same opcode told apart by value, 1 and 0. The last rows try opcodes
// outside the known ones, including a negative and the largest 32-bit number, which must get 0
// like an unsupported request.
INSTANTIATE_TEST_SUITE_P(
    Entry, DefaultAnswers,
    ::testing::Values(DefaultAnswer{"vst version", effGetVstVersion, 0, 0, false, 2400},
                      DefaultAnswer{"vendor version", effGetVendorVersion, 0, 0, false, 1000},
                      DefaultAnswer{"category", effGetPlugCategory, 0, 0, false, kPlugCategEffect},
                      DefaultAnswer{"tail size", effGetTailSize, 0, 0, false, 0},
                      DefaultAnswer{"automatable 0", effCanBeAutomated, 0, 0, false, 1},
                      DefaultAnswer{"automatable 7", effCanBeAutomated, 7, 0, false, 1},
                      DefaultAnswer{"identify", effIdentify, 0, 0, false, 0x4e764566},
                      DefaultAnswer{"string to parameter", effString2Parameter, 0, 0, true, 0},
                      DefaultAnswer{"program name by index", effGetProgramNameIndexed, 2, 0, true, 0},
                      DefaultAnswer{"input properties", effGetInputProperties, 0, 0, true, 0},
                      DefaultAnswer{"output properties", effGetOutputProperties, 1, 0, true, 0},
                      DefaultAnswer{"parameter properties", effGetParameterProperties, 0, 0, true, 0},
                      DefaultAnswer{"speaker arrangement", effSetSpeakerArrangement, 0, 0, true, 0},
                      DefaultAnswer{"bypass", effSetBypass, 0, 1, false, 0},
                      DefaultAnswer{"vendor specific", effVendorSpecific, 1, 2, true, 0},
                      DefaultAnswer{"chunk get", effGetChunk, 0, 0, true, 0},
                      DefaultAnswer{"chunk set", effSetChunk, 0, 16, true, 0},
                      DefaultAnswer{"process events", effProcessEvents, 0, 0, true, 0},
                      DefaultAnswer{"process precision", effSetProcessPrecision, 0, 1, false, 0},
                      DefaultAnswer{"start process", effStartProcess, 0, 0, false, 0},
                      DefaultAnswer{"stop process", effStopProcess, 0, 0, false, 0},
                      DefaultAnswer{"resume", effMainsChanged, 0, 1, false, 0},
                      DefaultAnswer{"suspend", effMainsChanged, 0, 0, false, 0},
                      DefaultAnswer{"sample rate", effSetSampleRate, 0, 0, false, 0},
                      DefaultAnswer{"block size", effSetBlockSize, 0, 512, false, 0},
                      DefaultAnswer{"unknown 9", 9, 0, 0, true, 0}, DefaultAnswer{"unknown 200", 200, 3, 4, true, 0},
                      DefaultAnswer{"unknown -1", -1, 0, 0, true, 0},
                      DefaultAnswer{"unknown max", 0x7fffffff, 0, 0, true, 0}));

TEST(Entry, ClaimsNoCapability) {
    PluginHost host;
    auto plugin = createPlugin(host);
    for (const char* capability : {"receiveVstMidiEvent", "sendVstEvents", "bypass", "plugAsChannelInsert", "2in2out",
                                   "", "no such capability"}) {
        // The dispatcher takes a non-const pointer, so the literal is copied into a string of its
        // own. For the empty name &text[0] is still valid and points at the terminator.
        std::string text = capability;
        EXPECT_EQ(plugin->dispatch(effCanDo, 0, 0, &text[0]), 0) << capability;
    }
    // A request without a name must also be answered with 0, not read through the null pointer.
    EXPECT_EQ(plugin->dispatch(effCanDo, 0, 0, nullptr), 0);
}

}  // namespace
