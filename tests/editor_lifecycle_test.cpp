// Opening and closing the editor as hosts do, including parents that give no
// window, parameter changes while closed, and changes from another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "editor_pixels.h"
#include "headless_editor.h"
#include "test_plugin.h"

namespace {

// What a fresh effect's editor shows after the host set value and opened it.
std::vector<uint32_t> shownFor(float value) {
    // A separate effect and editor make the expected picture, so nothing the editor under test
    // went through can leak into it.
    PluginHost host;
    auto plugin = createPlugin(host);
    plugin->setParameter(0, value);
    HeadlessEditor editor(*plugin);
    editor.openShown();
    return editor.shown();
}

// One way for an open to fail. Each row spoils a single thing, the pointer, the magic or the
// window, and keeps the other two good, so a failure points at one check.
struct DeadParent {
    const char* name;
    bool nullParent;
    uint32_t magic;
    int refuse;
};

class EditorWithoutWindow : public ::testing::TestWithParam<DeadParent> {};

TEST_P(EditorWithoutWindow, OpenFailsLeavesTheEditorClosedAndALaterOpenWorks) {
    const DeadParent& c = GetParam();
    RecordingHost host;
    auto plugin = createPlugin(host);
    HeadlessEditor editor(*plugin);
    editor.parent().magic = c.magic;
    editor.parent().refuseWindow = c.refuse;
    EXPECT_EQ(plugin->dispatch(effEditOpen, 0, 0, c.nullParent ? nullptr : &editor.parent()), 0);
    EXPECT_EQ(editor.parent().windowsOpen, 0);
    // Closed: idle, keys and parameter changes find no controls.
    editor.idle();
    EXPECT_EQ(editor.keyDown(VKEY_UP), 0);
    // The value is set while no controls exist, so the later open can only show it if the effect
    // itself kept it.
    plugin->setParameter(0, 0.6f);
    // A host may send close even after a failed open, and this must not present anything either.
    plugin->dispatch(effEditClose);
    EXPECT_EQ(editor.parent().presentCount, 0);

    // The same parent is put right and the same effect reused, so any state left behind by the
    // failed open would show here.
    editor.parent().magic = AMBIVELL_HEADLESS_MAGIC;
    editor.parent().refuseWindow = 0;
    EXPECT_EQ(editor.open(), 1);
    editor.idle();
    EXPECT_EQ(editor.parent().windowsOpen, 1);
    EXPECT_TRUE(editor.shown() == shownFor(0.6f));
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorWithoutWindow,
                         ::testing::Values(DeadParent{"NullParent", true, AMBIVELL_HEADLESS_MAGIC, 0},
                                           DeadParent{"ParentGivesNoWindow", false, AMBIVELL_HEADLESS_MAGIC, 1},
                                           DeadParent{"NotAParent", false, 0x12345678u, 0}),
                         [](const ::testing::TestParamInfo<DeadParent>& param) { return std::string(param.param.name); });

TEST(EditorLifecycle, ClosedEditorIsUntouchedAndTheNextOpenShowsTheEffectsValue) {
    RecordingHost host;
    auto plugin = createPlugin(host);
    HeadlessEditor editor(*plugin);
    editor.openShown();
    editor.close();
    EXPECT_EQ(editor.parent().windowsOpen, 0);
    // The open above has already presented, so the count is compared with this baseline and not
    // with zero.
    const int presents = editor.parent().presentCount;
    // Calls recorded up to here are dropped, so whatever is found below came from changes made
    // while closed.
    host.calls.clear();
    plugin->setParameter(0, 0.6f);
    plugin->dispatch(effSetProgram, 0, 2);  // 0.75
    // The last of the three changes wins: 0.4 must be kept and shown, not 0.6 or the program's
    // 0.75.
    plugin->setParameter(0, 0.4f);
    editor.idle();
    EXPECT_EQ(editor.parent().presentCount, presents);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FLOAT_EQ(plugin->getParameter(0), 0.4f);

    editor.openShown();
    EXPECT_TRUE(editor.shown() == shownFor(0.4f));
}

TEST(EditorLifecycle, EachOpenMakesAFreshWindowAndFreshControls) {
    RecordingHost host;
    auto plugin = createPlugin(host);
    HeadlessEditor editor(*plugin);
    for (int round = 1; round <= 5; ++round) {
        ASSERT_EQ(editor.open(), 1);
        editor.idle();
        EXPECT_EQ(editor.parent().windowsOpen, 1);
        // windowsMade keeps growing over the rounds while windowsOpen goes back to 1, which tells
        // a new window from a reused one.
        EXPECT_EQ(editor.parent().windowsMade, round);
        // A fresh fader has no focus, whatever the last one had.
        EXPECT_EQ(editor.keyDown(VKEY_UP), 0);
        editor.click(180, 120, 1 | 16);  // Control-click: reset and focus
        EXPECT_EQ(editor.keyDown(VKEY_DOWN), 1);
        editor.close();
        EXPECT_EQ(editor.parent().windowsOpen, 0);
    }
    // Each round resets before its one step down, so the steps do not add up: five rounds end
    // where one would. The tolerance allows for float rounding.
    EXPECT_NEAR(plugin->getParameter(0), 0.65f, 1e-6);
}

TEST(EditorLifecycle, DestroyingTheEffectWithTheEditorOpenTakesTheWindowAlong) {
    RecordingHost host;
    auto plugin = createPlugin(host);
    HeadlessEditor editor(*plugin);
    editor.openShown();
    // The effect goes first, with its window still open and the helper alive; the helper is told
    // straight afterwards, before it is used again.
    plugin.reset();
    editor.effectDestroyed();
    EXPECT_EQ(editor.parent().windowsOpen, 0);
}

// A host's audio thread plays automation while its UI thread opens and closes
// the editor: no control may be used half-built or after it is gone.
TEST(EditorThreads, ParameterStormWhileTheEditorOpensAndCloses) {
    RecordingHost host;
    auto plugin = createPlugin(host);
    HeadlessEditor editor(*plugin);
    std::atomic<bool> stop{false};
    std::atomic<long> changes{0};
    // The thread holds references to the effect and both atomics, so it has to be joined before
    // they go out of scope.
    std::thread audio([&] {
        float v = 0;
        while (!stop.load(std::memory_order_relaxed)) {
            plugin->setParameter(0, v);
            // Steps of 0.125 are exact in a float, so v reaches exactly 1 and then starts again at
            // 0, giving nine values.
            v = v >= 1.0f ? 0.0f : v + 0.125f;
            changes.fetch_add(1, std::memory_order_relaxed);
        }
    });
    for (int round = 0; round < 300; ++round) {
        ASSERT_EQ(editor.open(), 1);
        editor.idle();
        // Every third round idles twice, which varies how long the editor stays open against the
        // other thread.
        if (round % 3 == 0) editor.idle();
        editor.close();
    }
    stop.store(true);
    audio.join();
    EXPECT_GT(changes.load(), 0);
    EXPECT_EQ(editor.parent().windowsOpen, 0);

    // With the other thread joined, the value is known again and the picture can be compared.
    plugin->setParameter(0, 0.5f);
    editor.openShown();
    EXPECT_TRUE(editor.shown() == shownFor(0.5f));
}

}  // namespace
