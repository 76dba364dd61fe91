// Out of memory: every allocation of building the effect, and of opening its
// editor, is made to fail in turn, in a build of the library whose operator
// new counts and fails on request (allocation_faults.cpp). Nothing may be
// thrown into the host or kept, and the library must go on working.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "tests/support/test_plugin.h"

#if !defined(_WIN32)
#include "toolkit/platform/parent_headless.h"
#endif

namespace {

VstIntPtr VSTCALLBACK quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

class AllocationFaults : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        library =
            PluginLibrary::open(libraryPath("AMBIVELL_ALLOCATION_FAULTS_PLUGIN", "AmbivellAllocationFaults"), &error);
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

#if !defined(_WIN32)
// Opening the editor (the library is built with the headless platform): a
// failed allocation leaves it closed or shown without what could not be
// drawn, never throws into the host, and takes nothing for good.
TEST_F(AllocationFaults, EachAllocationOfOpeningTheEditorFailingLeavesNothingBehind) {
    fail(-1);
    AEffect* effect = entry(quietHost);
    ASSERT_NE(effect, nullptr);
    auto parent = std::make_unique<AmbivellHeadlessParent>();
    std::memset(parent.get(), 0, sizeof *parent);
    parent->magic = AMBIVELL_HEADLESS_MAGIC;
    const auto dispatch = [effect](VstInt32 opcode, void* ptr = nullptr) {
        return effect->dispatcher(effect, opcode, 0, 0, ptr, 0);
    };
    // A first window resolves the font, which is kept while the library is.
    ASSERT_EQ(dispatch(effEditOpen, parent.get()), 1);
    dispatch(effEditClose);

    const long liveBefore = live();
    const long first = made();
    ASSERT_EQ(dispatch(effEditOpen, parent.get()), 1);
    const long steps = made() - first;
    dispatch(effEditClose);
    ASSERT_EQ(live(), liveBefore);
    ASSERT_GE(steps, 5) << "bitmaps, frame, surface, text, controls";

    for (long step = 0; step < steps; ++step) {
        fail(made() + step);
        const VstIntPtr opened = dispatch(effEditOpen, parent.get());
        fail(-1);
        EXPECT_EQ(parent->windowsOpen, opened ? 1 : 0) << "allocation " << step;
        dispatch(effEditIdle);
        dispatch(effEditClose);
        EXPECT_EQ(parent->windowsOpen, 0) << "allocation " << step;
        EXPECT_EQ(live(), liveBefore) << "allocation " << step << " of " << steps << " failed";
    }

    ASSERT_EQ(dispatch(effEditOpen, parent.get()), 1);
    EXPECT_EQ(parent->windowsOpen, 1);
    dispatch(effEditClose);
    close(effect);
}
#endif

}  // namespace
