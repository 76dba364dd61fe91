// The description the format core reads through the record, against what
// the same effect answers a VST 2.4 host program by program: what every
// adapter and the Turtle generator show comes from here.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "formats/core/hosted_effect.h"

namespace {

// Names and units are checked twice: against the effect's own answers, so the description cannot
// drift from it, and against literals, so both cannot change together unnoticed.
TEST(EffectDescription, IdentityAndTheParameterAsTheEffectGivesThem) {
    std::unique_ptr<HostedEffect> effect = HostedEffect::create();
    ASSERT_TRUE(effect);
    const EffectDescription& d = effect->description();
    EXPECT_EQ(d.name, "Ambivell");
    EXPECT_EQ(d.vendor, "Corvane Audio DSP");
    EXPECT_EQ(d.product, "Corvane Ambivell");
    EXPECT_EQ(d.vendorVersion, 1000);
    EXPECT_EQ(d.uniqueId, vstFourCC('A', 'm', 'V', 'l'));
    EXPECT_EQ(d.inputs, 2);
    EXPECT_EQ(d.outputs, 2);
    ASSERT_EQ(d.parameters.size(), 1u);
    const ParameterDescription& gain = d.parameters[0];
    EXPECT_EQ(gain.index, 0);
    EXPECT_EQ(gain.name, effect->parameterName(0));
    EXPECT_EQ(gain.unit, effect->parameterLabel(0));
    EXPECT_EQ(gain.name, "Gain");
    EXPECT_EQ(gain.unit, "dB");
    EXPECT_EQ(gain.minimum, 0.0f);
    EXPECT_EQ(gain.maximum, 1.0f);
    // Holds only while nothing has set a parameter or program on this instance, so keep any such
    // call below this line.
    EXPECT_EQ(gain.defaultValue, effect->parameter(0)) << "a fresh effect plays the default";
    EXPECT_EQ(gain.steps, 0);
    EXPECT_TRUE(gain.automatable);
}

TEST(EffectDescription, ProgramsAreTheBankAsHostsSelectThem) {
    std::unique_ptr<HostedEffect> effect = HostedEffect::create();
    ASSERT_TRUE(effect);
    const EffectDescription& d = effect->description();
    // Must stop the test on a mismatch, since the loop indexes the description by the effect's own
    // count.
    ASSERT_EQ(d.programs.size(), static_cast<size_t>(effect->programCount()));
    for (int k = 0; k < effect->programCount(); ++k) {
        SCOPED_TRACE(k);
        const ProgramDescription& program = d.programs[static_cast<size_t>(k)];
        EXPECT_EQ(program.index, k);
        // Selecting the program comes first: the parameter and the program name read below are
        // those of the current program.
        effect->setProgram(k);
        ASSERT_EQ(program.values.size(), 1u);
        EXPECT_EQ(program.values[0], effect->parameter(0));
        // The effect numbers unnamed programs when it shows them.
        const std::string shown = effect->programName();
        // A preset's name must match as it stands; for any other the number shown counts from 1,
        // so index 4 must show the described name followed by " 5".
        if (program.preset)
            EXPECT_EQ(program.name, shown);
        else
            EXPECT_EQ(program.name + " " + std::to_string(k + 1), shown);
    }
    const std::vector<ProgramDescription> presets = d.presets();
    ASSERT_EQ(presets.size(), 4u);
    const char* names[] = {"Es-tereo", "Abieeerto", "Super-estereo", "Mega-estereo"};
    // The presets are the first four programs, so a preset's index is also its place in the bank.
    for (size_t k = 0; k < presets.size(); ++k) {
        EXPECT_EQ(presets[k].index, static_cast<int>(k));
        EXPECT_EQ(presets[k].name, names[k]);
    }
}

TEST(EffectDescription, TextsBothWaysThroughTheEffect) {
    std::unique_ptr<HostedEffect> effect = HostedEffect::create();
    ASSERT_TRUE(effect);
    for (float v : {0.0f, 0.25f, 0.5f, 0.6f, 1.0f}) {
        // The text is taken while the parameter still holds 0.25, then compared with what the
        // effect displays once the value is really set.
        const std::string text = effect->parameterText(0, v);
        EXPECT_EQ(effect->parameter(0), 0.25f) << "a text of another value sets nothing";
        effect->setParameter(0, v);
        EXPECT_EQ(text, effect->parameterDisplay(0)) << v;
        // Without this reset the next round's check for 0.25 would fail: after 0.5, the round for
        // 0.6 would find 0.5.
        effect->setParameter(0, 0.25f);
    }
    float value = -1;
    ASSERT_TRUE(effect->readParameterText(0, "-14.6621", &value));
    // Compared as text, not as a float, because the text is rounded to four decimals.
    EXPECT_EQ(effect->parameterText(0, value), "-14.6621");
    EXPECT_FALSE(effect->readParameterText(0, "abc", &value));
    EXPECT_FALSE(effect->readParameterText(0, nullptr, &value));
    // The only parameter has index 0, so index 1 is refused even with a number as text, and its
    // own text is empty.
    EXPECT_FALSE(effect->readParameterText(1, "-6", &value));
    EXPECT_EQ(effect->parameterText(1, 0.5f), "");
    // Longer than any text the effect takes.
    EXPECT_FALSE(effect->readParameterText(0, std::string(200, '6').c_str(), &value));
}

}  // namespace
