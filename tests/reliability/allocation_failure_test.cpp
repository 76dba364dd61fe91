// Out of memory while the effect is being built: every allocation the entry
// makes is made to fail in turn, in a build of the library whose operator
// new counts and fails on request (allocation_faults.cpp). Each time the
// entry must answer with no effect, having freed everything it took, and the
// library must go on working.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "test_plugin.h"

namespace {

VstIntPtr VSTCALLBACK quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

class AllocationFaults : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        library = PluginLibrary::open(libraryPath("AMBIVELL_ALLOCATION_FAULTS_PLUGIN", "AmbivellAllocationFaults"), &error);
        ASSERT_TRUE(library) << error;
        entry = library->entry();
        fail = reinterpret_cast<void (*)(long)>(library->symbol("ambivellFailAllocation"));
        made = reinterpret_cast<long (*)()>(library->symbol("ambivellAllocationsMade"));
        live = reinterpret_cast<long (*)()>(library->symbol("ambivellAllocationsLive"));
        ASSERT_TRUE(entry && fail && made && live);
    }

    static void close(AEffect* effect) { effect->dispatcher(effect, effClose, 0, 0, nullptr, 0); }

    std::unique_ptr<PluginLibrary> library;
    VstPluginEntry entry = nullptr;
    void (*fail)(long) = nullptr;
    long (*made)() = nullptr;
    long (*live)() = nullptr;
};

TEST_F(AllocationFaults, EachAllocationOfTheEntryFailingGivesNoEffectAndLeavesNothingBehind) {
    fail(-1);
    const long liveBefore = live();
    const long first = made();
    AEffect* effect = entry(quietHost);
    ASSERT_NE(effect, nullptr);
    const long steps = made() - first;
    close(effect);
    ASSERT_EQ(live(), liveBefore) << "a whole life frees what it took";
    // At least the effect, its program bank, the editor and its panel.
    ASSERT_GE(steps, 4);

    for (long step = 0; step < steps; ++step) {
        fail(made() + step);
        AEffect* none = entry(quietHost);
        fail(-1);
        EXPECT_EQ(none, nullptr) << "allocation " << step << " of " << steps << " failed";
        if (none) close(none);
        EXPECT_EQ(live(), liveBefore) << "allocation " << step << " of " << steps << " failed";
    }

    // Nothing is left in a state that would spoil the next effect.
    effect = entry(quietHost);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->flags & effFlagsHasEditor, effFlagsHasEditor);
    EXPECT_EQ(effect->getParameter(effect, 0), 0.25f);
    close(effect);
    EXPECT_EQ(live(), liveBefore);
}

}  // namespace
