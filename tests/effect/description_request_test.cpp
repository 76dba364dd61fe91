// What format adapters read of the effect beyond the VST 2.4 requests
// (effect_description_request.h), through the library's exported entry: the
// parameter's facts, the text of any value, a typed text read by the one
// rule, and every program straight from the bank. None of it selects,
// sets or renames anything, and the VST 2.4 requests keep their answers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/effect_description_request.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_plugin.h"
#include "tests/formats/typed_value_table.h"

namespace {

class Description : public ::testing::Test {
protected:
    void SetUp() override { plugin = createPlugin(host); }

    VstIntPtr ask(VstIntPtr query, void* record) const {
        return plugin->dispatch(effVendorSpecific, kEffectDescriptionRequest, query, record);
    }
    // The display's text of v, as a VST 2.4 host reads it after setting v.
    std::string displayOf(float v) const {
        const float before = plugin->getParameter(0);
        plugin->setParameter(0, v);
        const std::string shown = plugin->text(effGetParamDisplay, 0, 9);
        plugin->setParameter(0, before);
        return shown;
    }
    std::string textOf(float v) const {
        ParameterText request{};
        request.value = v;
        EXPECT_EQ(ask(kParameterTextOf, &request), 1);
        return request.text;
    }
    bool read(const char* typed, float* value) const {
        ParameterText request{};
        std::snprintf(request.text, sizeof request.text, "%s", typed);
        request.value = -1;
        if (ask(kParameterTextRead, &request) != 1) return false;
        *value = request.value;
        return true;
    }

    RecordingHost host;
    std::unique_ptr<PluginInstance> plugin;
};

TEST_F(Description, TheParameterItsRangeDefaultAndFlags) {
    ParameterFacts facts{};
    facts.index = 0;
    ASSERT_EQ(ask(kDescribeParameter, &facts), 1);
    EXPECT_EQ(facts.minimum, 0.0f);
    EXPECT_EQ(facts.maximum, 1.0f);
    EXPECT_EQ(facts.defaultValue, 0.25f);
    EXPECT_EQ(facts.steps, 0);
    EXPECT_EQ(facts.flags, kParameterAutomatable);
    for (VstInt32 index : {1, -1, 1000}) {
        ParameterFacts other{};
        other.index = index;
        EXPECT_EQ(ask(kDescribeParameter, &other), 0) << index;
    }
}

TEST_F(Description, ProgramsStraightFromTheBankSelectingNothing) {
    const struct {
        const char* name;
        float value;
        bool preset;
    } bank[] = {{"Es-tereo", 0.25f, true},     {"Abieeerto", 0.5f, true},     {"Super-estereo", 0.75f, true},
                {"Mega-estereo", 1.0f, true},  {"Tu programa", 0.25f, false}, {"Tu programa", 0.25f, false},
                {"Tu programa", 0.25f, false}, {"Tu programa", 0.25f, false}};
    plugin->dispatch(effSetProgram, 0, 6);
    plugin->setParameter(0, 0.6f);
    for (VstInt32 k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        ProgramFacts facts{};
        facts.program = k;
        ASSERT_EQ(ask(kDescribeProgram, &facts), 1);
        EXPECT_STREQ(facts.name, bank[k].name);
        EXPECT_EQ(facts.value, k == 6 ? 0.6f : bank[k].value);
        EXPECT_EQ(facts.isPreset != 0, bank[k].preset);
    }
    EXPECT_EQ(plugin->dispatch(effGetProgram), 6) << "nothing was selected";
    EXPECT_EQ(plugin->getParameter(0), 0.6f);
    for (VstInt32 k : {-1, 8}) {
        ProgramFacts facts{};
        facts.program = k;
        EXPECT_EQ(ask(kDescribeProgram, &facts), 0) << k;
    }
    ProgramFacts otherParameter{};
    otherParameter.parameter = 1;
    EXPECT_EQ(ask(kDescribeProgram, &otherParameter), 0);
}

TEST_F(Description, TheTextOfAnyValueIsTheDisplaysAndSetsNothing) {
    for (float v : {0.0f, 0.01f, 0.25f, 0.5f, 0.6f, 1.0f, 1.5f, 0.999999f}) EXPECT_EQ(textOf(v), displayOf(v)) << v;
    EXPECT_EQ(plugin->getParameter(0), 0.25f);
    ParameterText other{};
    other.index = 1;
    EXPECT_EQ(ask(kParameterTextOf, &other), 0);
}

TEST_F(Description, TypedTextsFollowTheOneRule) {
    for (const TypedValueCase& c : kTypedValues) {
        SCOPED_TRACE(std::string("\"") + c.typed + "\"");
        float value = -1;
        ASSERT_EQ(read(c.typed, &value), c.accepted);
        if (c.accepted) {
            EXPECT_GE(value, 0.0f);
            EXPECT_LE(value, 1.0f);
            EXPECT_EQ(displayOf(value), c.shown);
        }
    }
    EXPECT_EQ(plugin->getParameter(0), 0.25f) << "reading a text sets nothing";
    // A text that is not terminated within its record is not read.
    ParameterText unterminated{};
    std::memset(unterminated.text, '6', sizeof unterminated.text);
    EXPECT_EQ(ask(kParameterTextRead, &unterminated), 0);
}

// Every float of the range, a few thousand apart, through its display text
// and back: the same text every time.
TEST_F(Description, EveryShownTextReadsBackAsItself) {
    int checked = 0;
    for (uint32_t bits = 0x3F800000u; bits > 0x2E000000u; bits -= 0x00003001u, ++checked) {
        float v;
        std::memcpy(&v, &bits, sizeof v);
        const std::string shown = textOf(v);
        float back = -1;
        ASSERT_TRUE(read(shown.c_str(), &back)) << shown;
        ASSERT_EQ(textOf(back), shown) << "from " << v;
    }
    EXPECT_GT(checked, 10000);
}

TEST_F(Description, UnansweredWithoutARecordOrForAnotherQuery) {
    EXPECT_EQ(ask(kDescribeParameter, nullptr), 0);
    EXPECT_EQ(ask(kDescribeProgram, nullptr), 0);
    ParameterFacts facts{};
    EXPECT_EQ(ask(99, &facts), 0);
    // The VST 2.4 requests a host sends keep the framework's answers.
    char text[64] = "-6";
    EXPECT_EQ(plugin->dispatch(effString2Parameter, 0, 0, text), 0);
    EXPECT_EQ(plugin->getParameter(0), 0.25f);
    EXPECT_EQ(plugin->dispatch(effGetParameterProperties, 0, 0, text), 0);
    EXPECT_EQ(plugin->dispatch(effGetProgramNameIndexed, 0, 0, text), 0);
}

}  // namespace
