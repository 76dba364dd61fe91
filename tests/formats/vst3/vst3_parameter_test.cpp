// Ambivell.vst3's parameters as a host's controller side sees them: their
// infos, the texts both ways (Gain as the VST 2.4 library displays it), the
// plain values, the program list through the unit info, and program
// changes that set the gain.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/vst2/plugin_instance.h"
#include "tests/support/test_plugin.h"
#include "tests/formats/typed_value_table.h"
#include "tests/formats/vst3/vst3_fixture.h"

namespace {

using namespace vst3;
using ambivell_vst3::kBypassId;
using ambivell_vst3::kGainId;
using ambivell_vst3::kProgramId;

// The position in this list is the program number k. It also picks the entry in kProgramGains, and
// the program parameter's value for it is k/3, so the order matters.
const std::vector<std::string> kProgramNames = {"Es-tereo", "Abieeerto", "Super-estereo", "Mega-estereo"};
// All four gains have exact float values, which is why the tests can compare them without a
// tolerance.
const double kProgramGains[] = {0.25, 0.5, 0.75, 1.0};

// GoogleTest builds a new fixture object for each test, so each starts with a fresh plug-in at its
// defaults and no edit carries over.
class Vst3Parameters : public ::testing::Test {
protected:
    void SetUp() override {
        plugin = createVst3Plugin(context);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use plugin
        // without checking it again.
        ASSERT_TRUE(plugin);
    }
    // Declared before the plug-in because members are destroyed in reverse order: the plug-in must
    // be able to give back its reference while the context still exists.
    HostContext context;
    std::unique_ptr<Vst3Instance> plugin;
};

TEST_F(Vst3Parameters, InfosWithIdsThatNeverChange) {
    struct Expected {
        ParamID id;
        const char* title;
        const char* units;
        int32_t steps;
        double defaultValue;
        int32_t flags;
    };
    // A step count is the number of values less one: 3 for four programs, 1 for off and on, and 0
    // for the continuous gain. The default gain of 0.25 is also the gain of program 0.
    const Expected expected[] = {
        {kGainId, "Gain", "dB", 0, 0.25, kParamCanAutomate},
        {kBypassId, "Bypass", "", 1, 0.0, kParamCanAutomate | kParamBypass},
        {kProgramId, "Program", "", 3, 0.0, kParamCanAutomate | kParamList | kParamProgramChange},
    };
    ASSERT_EQ(plugin->parameterCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.title);
        ParameterInfo info;
        std::memset(&info, 0x55, sizeof info);
        ASSERT_TRUE(plugin->parameterInfo(i, &info));
        EXPECT_EQ(info.id, e.id);
        EXPECT_EQ(utf8FromUtf16(info.title), e.title);
        EXPECT_FALSE(utf8FromUtf16(info.shortTitle).empty());
        EXPECT_EQ(utf8FromUtf16(info.units), e.units);
        EXPECT_EQ(info.stepCount, e.steps);
        EXPECT_EQ(info.defaultNormalizedValue, e.defaultValue);
        EXPECT_EQ(info.unitId, kRootUnit);
        EXPECT_EQ(info.flags, e.flags);
        EXPECT_EQ(plugin->normalized(e.id), e.defaultValue) << "a fresh plug-in stands at the default";
    }
}

// Gain reads as the VST 2.4 library's display of the same value, the number
// alone (hosts add the units).
TEST_F(Vst3Parameters, GainTextsAreTheDisplaysOfTheVstLibrary) {
    struct Case {
        double value;
        const char* text;
    };
    // The texts are 20 * log10(value) cut to eight characters, so 0.5 gives -6.02060 and 0.00001
    // gives -100.000. Zero has no finite logarithm and reads -oo. At 0.999999 the result is about
    // -0.0000087, which leaves only the minus sign visible.
    const Case cases[] = {{0.25, "-12.0412"},    {0.5, "-6.02060"},      {0.75, "-2.49877"},
                          {1.0, "0.000000"},     {0.0, "-oo"},           {0.01, "-40.0000"},
                          {0.00001, "-100.000"}, {0.999999, "-0.00000"}, {0.6, "-4.43697"}};
    PluginHost vstHost;
    auto vst = createPlugin(vstHost);
    ASSERT_TRUE(vst);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(plugin->valueText(kGainId, c.value), c.text);
        // The VST 2.4 side can display only its current value, so the value is set there first.
        // The VST 3 call formats whatever value it is given, and the check after the loop confirms
        // that it stored none of them.
        vst->setParameter(0, static_cast<float>(c.value));
        EXPECT_EQ(plugin->valueText(kGainId, c.value), vst->text(effGetParamDisplay));
    }
    EXPECT_EQ(vst->text(effGetParamLabel), "dB");
    // Formatting another value changes nothing.
    EXPECT_EQ(plugin->normalized(kGainId), 0.25);
}

// The one rule of typed_value_table.h through getParamValueByString, and the
// value read shown by getParamStringByValue (hosts add the unit).
TEST_F(Vst3Parameters, TypedGainTextsFollowTheOneRule) {
    for (const TypedValueCase& c : kTypedValues) {
        SCOPED_TRACE(std::string("\"") + c.typed + "\"");
        double value = -1;
        ASSERT_EQ(plugin->textValue(kGainId, c.typed, &value), c.accepted);
        if (c.accepted)
            EXPECT_EQ(plugin->valueText(kGainId, value), c.shown);
        else
            EXPECT_EQ(value, -1);
    }
    double value = -1;
    ASSERT_TRUE(plugin->textValue(kGainId, "-inf", &value));
    EXPECT_EQ(value, 0.0);
    // +3 dB would be a gain of about 1.41, so the reading stops at the top of the range.
    ASSERT_TRUE(plugin->textValue(kGainId, "+3", &value));
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(plugin->normalized(kGainId), 0.25) << "reading a text sets nothing";
}

TEST_F(Vst3Parameters, ShownGainTextsReadBackAsThemselves) {
    // Texts are compared, not values, because a shown text has too few digits to restore v
    // exactly. It need only lead to a value that shows the same. A failed ASSERT leaves the
    // lambda, not the whole test.
    forRoundTripValues([&](float v) {
        const std::string shown = plugin->valueText(kGainId, v);
        double back = -1;
        ASSERT_TRUE(plugin->textValue(kGainId, shown, &back)) << shown;
        EXPECT_EQ(plugin->valueText(kGainId, back), shown) << v;
    });
}

TEST_F(Vst3Parameters, ProgramAndBypassTextsBothWays) {
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const double value = k / 3.0;
        EXPECT_EQ(plugin->valueText(kProgramId, value), kProgramNames[static_cast<size_t>(k)]);
        double back = -1;
        ASSERT_TRUE(plugin->textValue(kProgramId, kProgramNames[static_cast<size_t>(k)], &back));
        EXPECT_NEAR(back, value, 1e-12);
    }
    double value = -1;
    EXPECT_FALSE(plugin->textValue(kProgramId, "Tu programa", &value));
    // The same name with a small first letter is refused, so names are matched with their case.
    EXPECT_FALSE(plugin->textValue(kProgramId, "es-tereo", &value));
    EXPECT_EQ(value, -1);

    EXPECT_EQ(plugin->valueText(kBypassId, 0.0), "Off");
    EXPECT_EQ(plugin->valueText(kBypassId, 1.0), "On");
    ASSERT_TRUE(plugin->textValue(kBypassId, "On", &value));
    EXPECT_EQ(value, 1.0);
    ASSERT_TRUE(plugin->textValue(kBypassId, "Off", &value));
    EXPECT_EQ(value, 0.0);
    // The reading of "Off" has just written 0, so the mark is set again before the refusal is
    // tested.
    value = -1;
    EXPECT_FALSE(plugin->textValue(kBypassId, "maybe", &value));
    EXPECT_EQ(value, -1);
}

// The plain gain is the factor itself, not decibels, so it equals the normalized value. The plain
// program is its number: 2/3 becomes 2, and 2 goes back to 2/3.
TEST_F(Vst3Parameters, PlainValues) {
    IEditController* e = plugin->controller();
    struct Case {
        ParamID id;
        double normalized, plain;
    };
    const Case cases[] = {
        {kGainId, 0.0, 0.0},    {kGainId, 0.25, 0.25},      {kGainId, 1.0, 1.0},
        {kProgramId, 0.0, 0.0}, {kProgramId, 1.0 / 3, 1.0}, {kProgramId, 2.0 / 3, 2.0},
        {kProgramId, 1.0, 3.0}, {kBypassId, 0.0, 0.0},      {kBypassId, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at " << c.normalized);
        EXPECT_NEAR(e->vtbl->normalizedParamToPlain(e, c.id, c.normalized), c.plain, 1e-12);
        EXPECT_NEAR(e->vtbl->plainParamToNormalized(e, c.id, c.plain), c.normalized, 1e-12);
    }
}

// Hosts find the names through the program parameter's unit and its list.
TEST_F(Vst3Parameters, ProgramListThroughTheUnitInfo) {
    IUnitInfo* u = plugin->unitInfo();
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(u->vtbl->getUnitCount(u), 1);
    UnitInfo unit;
    std::memset(&unit, 0x55, sizeof unit);
    ASSERT_EQ(u->vtbl->getUnitInfo(u, 0, &unit), kResultOk);
    EXPECT_EQ(unit.id, kRootUnit);
    EXPECT_EQ(unit.parentUnitId, kNoParentUnit);
    EXPECT_EQ(utf8FromUtf16(unit.name), "Ambivell");
    EXPECT_EQ(unit.programListId, ambivell_vst3::kFactoryListId);

    ASSERT_EQ(u->vtbl->getProgramListCount(u), 1);
    ProgramListInfo list;
    std::memset(&list, 0x55, sizeof list);
    ASSERT_EQ(u->vtbl->getProgramListInfo(u, 0, &list), kResultOk);
    EXPECT_EQ(list.id, ambivell_vst3::kFactoryListId);
    EXPECT_EQ(utf8FromUtf16(list.name), "Factory");
    EXPECT_EQ(list.programCount, 4);
    ParameterInfo program;
    ASSERT_TRUE(plugin->parameterInfo(2, &program));
    EXPECT_EQ(list.programCount, program.stepCount + 1) << "hosts select program k as k/(count-1)";

    EXPECT_EQ(plugin->programNames(), kProgramNames);

    String128 text;
    // The list ID and program index are valid here, so kResultFalse means that there is nothing to
    // tell, unlike the kInvalidArgument given for a bad index.
    EXPECT_EQ(u->vtbl->getProgramInfo(u, list.id, 0, "name", text), kResultFalse);
    EXPECT_EQ(u->vtbl->hasProgramPitchNames(u, list.id, 0), kResultFalse);
    EXPECT_EQ(u->vtbl->getProgramPitchName(u, list.id, 0, 60, text), kResultFalse);
    EXPECT_EQ(u->vtbl->getSelectedUnit(u), kRootUnit);
    // Starts as a number that is not the expected unit, so the check below proves that the call
    // wrote its answer.
    UnitID byBus = -5;
    EXPECT_EQ(u->vtbl->getUnitByBus(u, kMediaAudio, kDirectionInput, 0, 0, &byBus), kResultOk);
    EXPECT_EQ(byBus, kRootUnit);
    EXPECT_EQ(u->vtbl->setUnitProgramData(u, list.id, 0, nullptr), kNotImplemented);
}

// Choosing a program on the program parameter loads its gain; the gain
// edited afterwards leaves the program chosen.
TEST_F(Vst3Parameters, ProgramChangesSetTheGain) {
    // Each step picks a program with another gain, and program 0 comes after program 1, so its
    // 0.25 cannot be the untouched default. The loop ends on 2, which the later check for 2/3
    // depends on.
    for (int k : {3, 1, 0, 2}) {
        SCOPED_TRACE(k);
        ASSERT_EQ(plugin->setNormalized(kProgramId, k / 3.0), kResultOk);
        EXPECT_EQ(plugin->normalized(kGainId), kProgramGains[k]);
        EXPECT_NEAR(plugin->normalized(kProgramId), k / 3.0, 1e-12);
    }
    ASSERT_EQ(plugin->setNormalized(kGainId, 0.4), kResultOk);
    EXPECT_NEAR(plugin->normalized(kGainId), 0.4, 1e-7);
    EXPECT_NEAR(plugin->normalized(kProgramId), 2 / 3.0, 1e-12);
    ASSERT_EQ(plugin->setNormalized(kProgramId, 1.0), kResultOk);
    ASSERT_EQ(plugin->setNormalized(kBypassId, 1.0), kResultOk);
    EXPECT_EQ(plugin->normalized(kBypassId), 1.0);
    EXPECT_EQ(plugin->normalized(kGainId), 1.0) << "bypass leaves the gain";
}

TEST_F(Vst3Parameters, ValuesOutsideTheRangeAreHeldToIt) {
    struct Case {
        ParamID id;
        double set, got;
    };
    // The value is held to the nearest end of 0 to 1, so a program set to -2 becomes program 0.
    const Case cases[] = {{kGainId, 1.7, 1.0}, {kGainId, -0.5, 0.0}, {kBypassId, 3.0, 1.0}, {kProgramId, -2.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " set to " << c.set);
        plugin->setNormalized(c.id, c.set);
        EXPECT_EQ(plugin->normalized(c.id), c.got);
    }
    // Read here instead of assumed, since the program set by the last case can load a gain of its
    // own.
    const double before = plugin->normalized(kGainId);
    // Comparisons with NaN are false, so a range check that asks whether the value is below 0 or
    // above 1 would let it through.
    plugin->setNormalized(kGainId, std::nan(""));
    EXPECT_EQ(plugin->normalized(kGainId), before) << "NaN is ignored";
}

}  // namespace
