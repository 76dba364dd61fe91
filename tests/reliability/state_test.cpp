// The plug-in keeps no chunk, so a host saves a project by reading each
// program's name and value through the program and parameter requests and
// restores it by writing them back. What comes back must be exactly what
// was saved, bit for bit, whatever the values and names were.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/reference_audio.h"
#include "tests/support/test_plugin.h"

namespace {

struct SavedProgram {
    std::string name;
    uint32_t valueBits;
};

struct SavedState {
    std::vector<SavedProgram> programs;
    VstIntPtr current;
};

using reference::bits;
using reference::fromBits;

// How hosts save: select each program in turn, read its name and the
// parameter, then go back to the program that was current.
SavedState save(const PluginInstance& plugin) {
    SavedState state;
    state.current = plugin.dispatch(effGetProgram);
    for (VstInt32 p = 0; p < plugin.effect()->numPrograms; ++p) {
        plugin.dispatch(effSetProgram, 0, p);
        state.programs.push_back({plugin.text(effGetProgramName, 0, kVstMaxProgNameLen), bits(plugin.getParameter(0))});
    }
    plugin.dispatch(effSetProgram, 0, state.current);
    return state;
}

enum class Order { nameFirst, valueFirst, bracketed };

// How hosts restore: into each program its name and value, in one of the
// orders hosts use, then the saved current program.
void restore(const PluginInstance& plugin, const SavedState& state, Order order) {
    for (size_t p = 0; p < state.programs.size(); ++p) {
        if (order == Order::bracketed) plugin.dispatch(effBeginSetProgram);
        plugin.dispatch(effSetProgram, 0, static_cast<VstIntPtr>(p));
        char name[kVstMaxProgNameLen] = {};
        std::strncpy(name, state.programs[p].name.c_str(), sizeof name - 1);
        if (order == Order::valueFirst) plugin.setParameter(0, fromBits(state.programs[p].valueBits));
        plugin.dispatch(effSetProgramName, 0, 0, name);
        if (order != Order::valueFirst) plugin.setParameter(0, fromBits(state.programs[p].valueBits));
        if (order == Order::bracketed) plugin.dispatch(effEndSetProgram);
    }
    plugin.dispatch(effSetProgram, 0, state.current);
}

::testing::AssertionResult same(const SavedState& a, const SavedState& b) {
    if (a.current != b.current) return ::testing::AssertionFailure() << "current " << b.current << " not " << a.current;
    for (size_t p = 0; p < a.programs.size(); ++p) {
        if (a.programs[p].name != b.programs[p].name)
            return ::testing::AssertionFailure()
                   << "program " << p << " named \"" << b.programs[p].name << "\" not \"" << a.programs[p].name << "\"";
        if (a.programs[p].valueBits != b.programs[p].valueBits)
            return ::testing::AssertionFailure() << "program " << p << " value " << fromBits(b.programs[p].valueBits)
                                                 << " not " << fromBits(a.programs[p].valueBits);
    }
    return ::testing::AssertionSuccess();
}

// A session a user might leave behind: edited values (some outside the
// host's range), renamed programs of every length, a name that is exactly
// the default, and a program other than 0 current.
void editLikeAUser(const PluginInstance& plugin) {
    struct Edit {
        VstInt32 program;
        const char* name;  // null: keep the name
        float value;
    };
    const Edit edits[] = {
        {0, nullptr, 0.0f},
        {1, "Tu programa", 0.6f},
        {2, "", 1.0f},
        {3, "A name of exactly 23 ch", -0.0f},
        {4, "x", std::numeric_limits<float>::denorm_min()},
        {5, nullptr, 1.5f},
        {6, "Voz \xc3\xa1spera", -1.0f},
        {7, nullptr, 0.33333334f},
    };
    for (const Edit& edit : edits) {
        plugin.dispatch(effSetProgram, 0, edit.program);
        if (edit.name) {
            char name[kVstMaxProgNameLen] = {};
            std::strncpy(name, edit.name, sizeof name - 1);
            plugin.dispatch(effSetProgramName, 0, 0, name);
        }
        plugin.setParameter(0, edit.value);
    }
    plugin.dispatch(effSetProgram, 0, 5);
}

TEST(State, SavedProgramsComeBackExactlyInAFreshInstance) {
    for (Order order : {Order::nameFirst, Order::valueFirst, Order::bracketed}) {
        PluginHost host;
        auto original = createPlugin(host);
        editLikeAUser(*original);
        const SavedState saved = save(*original);
        EXPECT_TRUE(same(saved, save(*original))) << "saving changed the state";

        auto restored = createPlugin(host);
        restore(*restored, saved, order);
        EXPECT_TRUE(same(saved, save(*restored))) << "order " << static_cast<int>(order);
        EXPECT_EQ(restored->getParameter(0), 1.5f) << "the current program's value is the parameter";
        EXPECT_EQ(restored->text(effGetParamDisplay, 0, 9), original->text(effGetParamDisplay, 0, 9));
    }
}

TEST(State, FreshStateSurvivesASaveAndRestoreRoundTrip) {
    PluginHost host;
    auto original = createPlugin(host);
    const SavedState saved = save(*original);
    ASSERT_EQ(saved.programs.size(), 8u);
    EXPECT_EQ(saved.programs[4].name, "Tu programa 5");

    // Restoring into an instance that the user has changed everywhere.
    auto restored = createPlugin(host);
    editLikeAUser(*restored);
    restore(*restored, saved, Order::nameFirst);
    EXPECT_TRUE(same(saved, save(*restored)));
    // Saving the restored state again changes nothing either.
    restore(*restored, save(*restored), Order::nameFirst);
    EXPECT_TRUE(same(saved, save(*restored)));
}

// Any float a host may have stored, including NaN payloads and infinities
// from a damaged automation lane, is kept bit for bit.
TEST(State, EveryValueIsKeptBitForBit) {
    PluginHost host;
    auto plugin = createPlugin(host);
    const uint32_t patterns[] = {0x00000000u, 0x80000000u, 0x3e800000u, 0x3f800000u, 0x00000001u, 0x807fffffu,
                                 0x7f7fffffu, 0x7f800000u, 0xff800000u, 0x7fc00001u, 0xffc12345u, 0x3f7fffffu};
    for (uint32_t pattern : patterns) {
        SavedState state = save(*plugin);
        for (SavedProgram& program : state.programs) program.valueBits = pattern;
        restore(*plugin, state, Order::nameFirst);
        EXPECT_TRUE(same(state, save(*plugin))) << std::hex << pattern;
    }
}

}  // namespace
