// The CLAP editor in a real window of the system, embedded in a host window
// of the test's own (X11 under Xvfb, Win32 under wine): opened, hidden,
// shown and destroyed in the orders hosts use, driven by the real pointer,
// and read back against the VST 2.4 library's editor in the same window.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <cstdio>
#include <vector>

#include "tests/support/arrow_key_steps.h"
#include "tests/formats/clap/clap_screen_test.h"
#include "host/vst2/plugin_instance.h"
#include "tests/support/press_gesture.h"
#include "tests/support/platform/real_screen.h"
#include "tests/support/screenshot_png.h"
#include "tests/support/strict_gesture.h"
#include "tests/support/test_plugin.h"
#include "tests/support/vst_editor_shown.h"

namespace {

constexpr int kWidth = 237, kHeight = 305;

// The value a pointer on this panel row stands for.
float rowValue(int row) {
    const float v = 1.0f - static_cast<float>(row - 90) / 123.0f;
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

class ClapEditor : public ClapScreenTest {
protected:
    // The embedded order hosts follow.
    void openEditor() {
        const clap_window window = parentWindow();
        ASSERT_TRUE(gui->is_api_supported(p, window.api, false));
        ASSERT_TRUE(gui->create(p, window.api, false));
        gui->set_scale(p, 1.0);
        EXPECT_FALSE(gui->can_resize(p));
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(gui->get_size(p, &width, &height));
        EXPECT_EQ(width, static_cast<uint32_t>(kWidth));
        EXPECT_EQ(height, static_cast<uint32_t>(kHeight));
        ASSERT_TRUE(gui->set_parent(p, &window));
        ASSERT_TRUE(gui->show(p));
        idle();
        idle();
    }

    // A left press at (x, y), the steps, the release, with the host's idle
    // after each: the editor drags by events.
    void gesture(int x, int y, const std::vector<std::function<void()>>& during = {}) {
        pressStepAndRelease(*screen, x, y, during, [this] { idle(); });
    }

    // A press let go before the editor sees it: a drag of one round.
    void click(int x, int y) {
        screen->moveTo(x, y);
        screen->leftButton(true);
        screen->leftButton(false);
        idle();
        idle();
    }

    std::function<void()> moveStep(int x, int y) { return ::moveStep(*screen, x, y); }

    // What the host hears at its next flush.
    std::vector<OutputEvent> flushed() {
        OutputEvents out;
        plugin->flush(InputEvents(), &out);
        return out.events;
    }

    static void expectOneGesture(const std::vector<OutputEvent>& events, double last) {
        ASSERT_GE(events.size(), 3u);
        EXPECT_EQ(events.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
        EXPECT_EQ(events.back().type, CLAP_EVENT_PARAM_GESTURE_END);
        for (size_t i = 1; i + 1 < events.size(); ++i) EXPECT_EQ(events[i].type, CLAP_EVENT_PARAM_VALUE) << i;
        for (const OutputEvent& e : events) EXPECT_EQ(e.param, 0u);
        EXPECT_NEAR(events[events.size() - 2].value, last, 1e-6);
    }

    // The VST 2.4 library's editor in the same window at the same value.
    std::vector<uint32_t> vstEditorAt(float value) { return vstEditorShown(*screen, value, kWidth, kHeight); }

    std::vector<uint32_t> shot(const std::string& name) {
        std::vector<uint32_t> shown = screen->capture(kWidth, kHeight);
        EXPECT_TRUE(writePngFile(programDirectory() + name, shown, kWidth, kHeight));
        return shown;
    }
};

TEST_F(ClapEditor, ShowsWhatTheVstEditorShowsAndFollowsTheHost) {
    const std::vector<uint32_t> at25 = vstEditorAt(0.25f), atTop = vstEditorAt(1.0f);
    create();
    openEditor();
    EXPECT_EQ(screen->childWindows(), 1);
    EXPECT_EQ(host.timerCount(), 1u);
    EXPECT_TRUE(shot("clap-editor-open.png") == at25) << "differs from the VST 2.4 editor at 0.25";

    // A value from the host moves the fader at the next idle.
    InputEvents change;
    change.addValue(0, 0, 1.0);
    plugin->flush(change, nullptr);
    idle();
    EXPECT_TRUE(shot("clap-editor-host-change.png") == atTop) << "differs from the VST 2.4 editor at 1.0";
    EXPECT_TRUE(flushed().empty()) << "a host change is not reported back";
    gui->destroy(p);
    EXPECT_EQ(screen->childWindows(), 0);
    EXPECT_EQ(host.timerCount(), 0u);
    EXPECT_EQ(host.wrongThreadCalls.load(), 0);
}

TEST_F(ClapEditor, DragResetAndPressReachTheHostAsGestures) {
    create();
    openEditor();
    const int dirtyBefore = host.dirtyMarks;
    gesture(180, 183, {moveStep(180, 140), moveStep(180, 60)});
    EXPECT_EQ(plugin->value(), 1.0);
    EXPECT_GT(host.flushRequests.load(), 0) << "not processing: the plug-in asks for a flush";
    expectOneGesture(flushed(), 1.0);
    EXPECT_TRUE(flushed().empty());
    EXPECT_GT(host.dirtyMarks, dirtyBefore);
    shot("clap-editor-dragged-to-top.png");

    screen->key(RealScreen::kControlKey, true);
    gesture(180, 120);
    screen->key(RealScreen::kControlKey, false);
    EXPECT_EQ(plugin->value(), 0.75);
    const std::vector<OutputEvent> reset = flushed();
    ASSERT_EQ(reset.size(), 3u);
    expectOneGesture(reset, 0.75);

    // While processing, the edits go out with the next block instead.
    ASSERT_TRUE(plugin->start(256));
    const int requests = host.flushRequests.load();
    click(180, 216);
    EXPECT_EQ(plugin->value(), 0.0);
    EXPECT_EQ(host.flushRequests.load(), requests);
    StereoSignal in(256);
    StereoBuffer out(256);
    OutputEvents events;
    ASSERT_EQ(plugin->process(in.channels, out.channels, 256, InputEvents(), &events), CLAP_PROCESS_CONTINUE);
    expectOneGesture(events.events, 0.0);

    // Edits left when processing stops: the audio thread asks for the main
    // thread, which asks for a flush.
    screen->key(RealScreen::kControlKey, true);
    click(180, 120);
    screen->key(RealScreen::kControlKey, false);
    EXPECT_EQ(host.flushRequests.load(), requests);
    const int callbacks = host.callbackRequests.load();
    plugin->stopProcessing();
    EXPECT_EQ(host.callbackRequests.load(), callbacks + 1);
    plugin->plugin()->on_main_thread(plugin->plugin());
    EXPECT_GT(host.flushRequests.load(), requests);
    expectOneGesture(flushed(), 0.75);
    EXPECT_EQ(host.wrongThreadCalls.load(), 0);
}

// A strict host, on one thread: it presses on the handle, calls its timer,
// moves in steps calling it each time, lets go, calls it, and flushes. No
// call waits for the button, each step shows what the VST 2.4 editor shows
// at that value, and the host hears begin, every value in order, end.
TEST_F(ClapEditor, AStrictHostOnOneThreadIsNeverHeldByADrag) {
    // The last one below the host's window: the drag keeps the pointer.
    const std::vector<int> rows = {183, 160, 110, 60, 400};
    std::vector<std::vector<uint32_t>> pictures;
    for (int row : rows) pictures.push_back(vstEditorAt(rowValue(row)));
    create();
    openEditor();
    ASSERT_TRUE(flushed().empty());

    StrictGesture drag(*screen, [this] { host.fireTimers(); });
    std::vector<OutputEvent> heard;
    const auto valueShown = [this](int row) { return [this, row] { return plugin->value() == rowValue(row); }; };
    for (size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(rows[k]);
        if (k == 0)
            drag.press(180, rows[k], valueShown(rows[k]));
        else
            drag.moveTo(180, rows[k], valueShown(rows[k]));
        ASSERT_TRUE(drag.neverWaitedForTheButton()) << "a call returned only after the release: " << drag.summary();
        ASSERT_EQ(plugin->value(), rowValue(rows[k]));
        EXPECT_TRUE(screen->capture(kWidth, kHeight) == pictures[k]) << "differs from the VST 2.4 editor";
    }
    drag.release([&] {
        for (const OutputEvent& e : flushed()) heard.push_back(e);
        return !heard.empty() && heard.back().type == CLAP_EVENT_PARAM_GESTURE_END;
    });
    std::printf("CLAP timer calls: %s\n", drag.summary().c_str());
    RecordProperty("longest_call_ms", std::to_string(drag.longestMilliseconds()));

    ASSERT_EQ(heard.size(), rows.size() + 2);
    EXPECT_EQ(heard.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    for (size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(heard[k + 1].type, CLAP_EVENT_PARAM_VALUE) << k;
        EXPECT_EQ(heard[k + 1].value, rowValue(rows[k])) << k;
    }
    EXPECT_EQ(heard.back().type, CLAP_EVENT_PARAM_GESTURE_END);
    for (const OutputEvent& e : heard) EXPECT_EQ(e.param, 0u);
    EXPECT_EQ(host.wrongThreadCalls.load(), 0);
}

#if defined(_WIN32)
// The host takes the mouse in the middle of a drag (for a menu, say): the
// release goes elsewhere, so the edit ends at the next tick and later moves
// change nothing.
TEST_F(ClapEditor, ADragWhoseMouseTheHostTakesEndsItsEdit) {
    create();
    openEditor();
    screen->moveTo(180, 183);
    screen->leftButton(true);
    idle();
    ASSERT_EQ(plugin->value(), rowValue(183));
    screen->takePointer(true);
    std::vector<OutputEvent> heard;
    for (int round = 0; round < 100; ++round) {
        idle();
        for (const OutputEvent& e : flushed()) heard.push_back(e);
        if (!heard.empty() && heard.back().type == CLAP_EVENT_PARAM_GESTURE_END) break;
    }
    expectOneGesture(heard, rowValue(183));
    screen->moveTo(180, 120);
    screen->leftButton(false);
    screen->takePointer(false);
    idle();
    idle();
    EXPECT_TRUE(flushed().empty());
    EXPECT_EQ(plugin->value(), rowValue(183));
}
#endif

// No host forwards keys to a CLAP editor: the click that starts a drag or a
// reset gives the plug-in the keyboard, and each arrow key is an edit of its
// own from where the fader was left.
TEST_F(ClapEditor, ArrowKeysAfterADragOrResetReachTheHostAsGestures) {
    create();
    openEditor();
    ArrowKeyEditor editor;
    editor.gesture = [this](int x, int y) { gesture(x, y); };
    editor.value = [this] { return plugin->value(); };
    editor.expectClickEdit = [this](double value) { expectOneGesture(flushed(), value); };
    editor.expectKeyEdit = [this](double value) {
        idle();
        const std::vector<OutputEvent> events = flushed();
        ASSERT_EQ(events.size(), 3u);
        expectOneGesture(events, value);
    };
    playArrowKeySteps(*screen, kWidth, editor);
    if (HasFatalFailure()) return;
    shot("clap-editor-key-steps.png");
    gui->destroy(p);
    EXPECT_EQ(screen->childWindows(), 0);
    EXPECT_EQ(host.wrongThreadCalls.load(), 0);
}

TEST_F(ClapEditor, CreateShowHideDestroyInAnyLegalOrder) {
    create();
    const clap_window window = parentWindow();
    EXPECT_FALSE(gui->set_parent(p, &window)) << "before create";
    EXPECT_FALSE(gui->show(p));
    EXPECT_FALSE(gui->is_api_supported(p, CLAP_WINDOW_API_COCOA, false));
    EXPECT_FALSE(gui->is_api_supported(p, window.api, true));
    EXPECT_FALSE(gui->is_api_supported(p, nullptr, false));
    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE(gui->get_preferred_api(p, &api, &floating));
    EXPECT_STREQ(api, window.api);
    EXPECT_FALSE(floating);
    EXPECT_FALSE(gui->create(p, window.api, true));
    EXPECT_FALSE(gui->create(p, CLAP_WINDOW_API_WAYLAND, false));

    // Created and destroyed without a window.
    ASSERT_TRUE(gui->create(p, window.api, false));
    EXPECT_FALSE(gui->create(p, window.api, false)) << "twice";
    gui->destroy(p);
    gui->destroy(p);

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(gui->create(p, window.api, false));
        EXPECT_FALSE(gui->show(p)) << "no parent yet";
        EXPECT_TRUE(gui->hide(p));
        clap_window wrong = window;
        wrong.api = CLAP_WINDOW_API_COCOA;
        EXPECT_FALSE(gui->set_parent(p, &wrong));
        EXPECT_FALSE(gui->set_parent(p, nullptr));
        ASSERT_TRUE(gui->set_parent(p, &window));
        EXPECT_TRUE(gui->set_size(p, kWidth, kHeight));
        EXPECT_FALSE(gui->set_size(p, 400, 300));
        uint32_t w = 1, h = 1;
        EXPECT_FALSE(gui->adjust_size(p, &w, &h));
        clap_gui_resize_hints hints;
        EXPECT_FALSE(gui->get_resize_hints(p, &hints));
        EXPECT_FALSE(gui->set_transient(p, &window));
        gui->suggest_title(p, "Ambivell");
        EXPECT_TRUE(gui->show(p));
        EXPECT_TRUE(gui->show(p));
        idle();
        EXPECT_EQ(screen->childWindows(), 1);
        EXPECT_TRUE(gui->hide(p));
        idle();
        EXPECT_EQ(screen->childWindows(), 0);
        EXPECT_EQ(host.timerCount(), 0u) << "no timer while hidden";
        EXPECT_TRUE(gui->show(p));
        idle();
        EXPECT_EQ(screen->childWindows(), 1);
        if (round == 1) {
            gui->hide(p);
        }
        gui->destroy(p);
        EXPECT_EQ(screen->childWindows(), 0);
    }
    // Destroying the plug-in with its editor still open closes it.
    openEditor();
    plugin.reset();
    EXPECT_EQ(screen->childWindows(), 0);
    EXPECT_EQ(host.timerCount(), 0u);
}

TEST_F(ClapEditor, HostDestroyingItsWindowFirstIsHarmless) {
    create();
    openEditor();
    screen->replaceParent();
    InputEvents change;
    change.addValue(0, 0, 1.0);
    plugin->flush(change, nullptr);  // something to draw into the vanished window
    idle();
    idle();
    gui->destroy(p);
    EXPECT_EQ(screen->childWindows(), 0);
    openEditor();
    EXPECT_EQ(screen->childWindows(), 1);
    shot("clap-editor-after-parent-destroyed.png");
}

#if defined(_WIN32)
// A host without timer support: the editor runs on a Win32 timer of its own,
// served by the host's message loop.
TEST_F(ClapEditor, OwnTimerWhereTheHostHasNone) {
    host.offerTimers = false;
    create();
    openEditor();
    EXPECT_EQ(host.timerCount(), 0u);
    // Only the host's message loop runs; the editor's own timer does the
    // rest, between the host's messages.
    const auto loopUntil = [this](const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until) screen->idleRound([] {});
    };
    screen->moveTo(180, 216);
    screen->leftButton(true);
    loopUntil([this] { return plugin->value() == 0.0; });
    EXPECT_EQ(plugin->value(), 0.0) << "the press is seen while the button is held";
    screen->leftButton(false);
    std::vector<OutputEvent> events;
    loopUntil([&] {
        for (const OutputEvent& e : flushed()) events.push_back(e);
        return !events.empty() && events.back().type == CLAP_EVENT_PARAM_GESTURE_END;
    });
    expectOneGesture(events, 0.0);
}
#else
// Linux hosts without timer support give the editor no time: none offered.
TEST_F(ClapEditor, NoEditorWhereTheHostHasNoTimers) {
    host.offerTimers = false;
    create();
    EXPECT_FALSE(gui->is_api_supported(p, CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE(gui->create(p, CLAP_WINDOW_API_X11, false));
}
#endif

}  // namespace
