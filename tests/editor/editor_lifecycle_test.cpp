// Opening and closing the editor as hosts do, including parents that give no
// window, parameter changes while closed, and changes from another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/support/editor_pixels.h"
#include "tests/support/headless_editor.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_plugin.h"

namespace {

// What a fresh effect's editor shows after the host set value and opened it.
std::vector<uint32_t> shownFor(float value) {
    // A separate effect gives the reference picture. The value is set before the window opens, so
    // the first drawing shows it. The locals go in reverse order: editor, plug-in, host.
    PluginHost host;
    auto plugin = createPlugin(host);
    plugin->setParameter(0, value);
    HeadlessEditor editor(*plugin);
    editor.openShown();
    return editor.shown();
}

// Three ways for a parent to yield no window: a null pointer, a wrong magic number or a refusal.
// With nullParent set the other two fields have no effect, since the parent isn't passed.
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
    plugin->setParameter(0, 0.6f);
    plugin->dispatch(effEditClose);
    // Neither the idle, the parameter change nor the close, which finds no window to take down,
    // has drawn anything.
    EXPECT_EQ(editor.parent().presentCount, 0);

    editor.parent().magic = AMBIVELL_HEADLESS_MAGIC;
    editor.parent().refuseWindow = 0;
    EXPECT_EQ(editor.open(), 1);
    editor.idle();
    EXPECT_EQ(editor.parent().windowsOpen, 1);
    // The value 0.6 was set while there was no window, so the open must have read it from the
    // effect.
    EXPECT_TRUE(editor.shown() == shownFor(0.6f));
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorWithoutWindow,
                         ::testing::Values(DeadParent{"NullParent", true, AMBIVELL_HEADLESS_MAGIC, 0},
                                           DeadParent{"ParentGivesNoWindow", false, AMBIVELL_HEADLESS_MAGIC, 1},
                                           DeadParent{"NotAParent", false, 0x12345678u, 0}),
                         [](const ::testing::TestParamInfo<DeadParent>& param) {
                             return std::string(param.param.name);
                         });

TEST(EditorLifecycle, ClosedEditorIsUntouchedAndTheNextOpenShowsTheEffectsValue) {
    RecordingHost host;
    auto plugin = createPlugin(host);
    HeadlessEditor editor(*plugin);
    editor.openShown();
    editor.close();
    EXPECT_EQ(editor.parent().windowsOpen, 0);
    const int presents = editor.parent().presentCount;
    host.calls.clear();
    plugin->setParameter(0, 0.6f);
    // The last of the three changes, 0.4, is the one that counts. With the window gone they draw
    // nothing and make no call to the host; the value waits in the effect for the next open.
    plugin->dispatch(effSetProgram, 0, 2);  // 0.75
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
        EXPECT_EQ(editor.parent().windowsMade, round);
        // A fresh fader has no focus, whatever the last one had.
        EXPECT_EQ(editor.keyDown(VKEY_UP), 0);
        editor.click(180, 120, 1 | 16);  // Control-click: reset and focus
        // The key is used here, so this fader has the focus when its window closes. That gives the
        // no-focus check of the next round its meaning.
        EXPECT_EQ(editor.keyDown(VKEY_DOWN), 1);
        editor.close();
        EXPECT_EQ(editor.parent().windowsOpen, 0);
    }
    // Every round resets to 0.75 before its one step down, so the steps don't add up over the
    // rounds: 0.75 - 0.1 = 0.65.
    EXPECT_NEAR(plugin->getParameter(0), 0.65f, 1e-6);
}

TEST(EditorLifecycle, WindowShowsThePanelAtOnceAndASecondOpenReplacesIt) {
    PluginHost host;
    auto plugin = createPlugin(host);
    HeadlessEditor editor(*plugin);
    ASSERT_EQ(editor.open(), 1);
    EXPECT_TRUE(editor.shown() == shownFor(0.25f)) << "drawn before any idle";
    // There is no close before this second open. The first window must go as the second comes, so
    // two were made and one is open.
    ASSERT_EQ(editor.open(), 1);
    EXPECT_EQ(editor.parent().windowsOpen, 1);
    EXPECT_EQ(editor.parent().windowsMade, 2);
}

TEST(EditorLifecycle, DestroyingTheEffectWithTheEditorOpenTakesTheWindowAlong) {
    RecordingHost host;
    auto plugin = createPlugin(host);
    HeadlessEditor editor(*plugin);
    editor.openShown();
    // The effect goes before the editor helper here, against the usual order, so effectDestroyed
    // has to tell the helper to send it nothing more.
    plugin.reset();
    editor.effectDestroyed();
    EXPECT_EQ(editor.parent().windowsOpen, 0);
}

// A host that closes the editor from inside one of its callbacks, while the
// fader is still handling the user's input.
class ClosingHost : public RecordingHost {
public:
    VstIntPtr callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) override {
        const VstIntPtr answer = RecordingHost::callback(effect, opcode, index, value, ptr, opt);
        // Closes once, at the chosen callback. The flag is set before the dispatch, because the
        // close can call back into this host and would otherwise be started again from inside
        // itself.
        if (plugin && opcode == closeOn && !closed) {
            closed = true;
            plugin->dispatch(effEditClose);
        }
        return answer;
    }
    // Not owned. The host has to exist before the plug-in, so this stays null until the test sets
    // it; up to then callbacks are recorded and close nothing.
    const PluginInstance* plugin = nullptr;
    VstInt32 closeOn = audioMasterIdle;
    bool closed = false;
};

struct CloseDuringInput {
    const char* name;
    VstInt32 closeOn;
    bool key;  // a key step instead of a drag
};

class EditorClosedDuringInput : public ::testing::TestWithParam<CloseDuringInput> {};

TEST_P(EditorClosedDuringInput, EndsTheEditAndTheWindowGoesOnceTheInputIsDone) {
    const CloseDuringInput& c = GetParam();
    ClosingHost host;
    auto plugin = createPlugin(host);
    HeadlessEditor editor(*plugin);
    editor.openShown();
    if (c.key) editor.click(180, 120, 1 | 16);  // focus, before the host starts closing
    host.plugin = plugin.get();
    host.closeOn = c.closeOn;
    host.calls.clear();
    if (c.key) {
        editor.keyDown(VKEY_UP);
    } else {
        AmbivellHeadlessParent& parent = editor.parent();
        for (int i = 0; i < 20; ++i) parent.pointers[parent.pointerCount++] = {180, 100 + i, 1};
        editor.click(180, 150, 1);
    }
    editor.effectDestroyed();  // the host closed it already
    EXPECT_TRUE(host.closed);
    EXPECT_EQ(editor.parent().windowsOpen, 0);
    EXPECT_EQ(host.count(audioMasterBeginEdit), 1);
    EXPECT_EQ(host.count(audioMasterEndEdit), 1);
    EXPECT_EQ(editor.open(), 1);
    editor.idle();
    EXPECT_EQ(editor.parent().windowsOpen, 1);
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorClosedDuringInput,
                         ::testing::Values(CloseDuringInput{"DragAtHostIdle", audioMasterIdle, false},
                                           CloseDuringInput{"DragAtAutomation", audioMasterAutomate, false},
                                           CloseDuringInput{"KeyAtAutomation", audioMasterAutomate, true}),
                         [](const ::testing::TestParamInfo<CloseDuringInput>& param) {
                             return std::string(param.param.name);
                         });

// A host's audio thread plays automation while its UI thread opens and closes
// the editor: no control may be used half-built or after it is gone.
TEST(EditorThreads, ParameterStormWhileTheEditorOpensAndCloses) {
    RecordingHost host;
    auto plugin = createPlugin(host);
    HeadlessEditor editor(*plugin);
    std::atomic<bool> stop{false};
    std::atomic<long> changes{0};
    std::thread audio([&] {
        float v = 0;
        // Relaxed order is enough: the flag and the counter pass no other data between the
        // threads, and the join below orders the rest.
        while (!stop.load(std::memory_order_relaxed)) {
            plugin->setParameter(0, v);
            // Steps of 0.125 are exact in binary, so v takes nine values from 0 to 1 and then
            // starts again at 0, with none out of range.
            v = v >= 1.0f ? 0.0f : v + 0.125f;
            changes.fetch_add(1, std::memory_order_relaxed);
        }
    });
    // However the scheduler treats the audio thread, the editor keeps
    // opening and closing until automation has come in alongside.
    for (int round = 0; round < 300 || changes.load() < 1000; ++round) {
        // The loop runs for at least 300 rounds, and on until 1000 changes have come in. Nothing
        // holds the other thread back meanwhile, so a change can fall at any point of building,
        // drawing and closing.
        ASSERT_EQ(editor.open(), 1);
        editor.idle();
        if (round % 3 == 0) editor.idle();
        editor.close();
    }
    stop.store(true);
    // Joined before 0.5 is set, or a late change from the thread could overwrite it.
    audio.join();
    EXPECT_EQ(editor.parent().windowsOpen, 0);

    plugin->setParameter(0, 0.5f);
    editor.openShown();
    EXPECT_TRUE(editor.shown() == shownFor(0.5f));
}

}  // namespace
