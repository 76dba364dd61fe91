// The VST 3 editor in a real window of the system, attached to a host window
// of the test's own (X11 under Xvfb with our run loop's timer, Win32 under
// wine with the editor's own timer): created, attached, removed and released
// in the orders hosts use, driven by the real pointer, its gestures reaching
// the component handler as begin, perform and end edits, and read back
// against the VST 2.4 library's editor in the same window.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/arrow_key_steps.h"
#include "host/vst3/plug_frame.h"
#include "tests/support/program_directory.h"
#include "tests/support/platform/real_screen.h"
#include "tests/support/screenshot_png.h"
#include "tests/support/shared_screen_test.h"
#include "host/vst3/platform/editor_frame.h"
#include "tests/formats/vst3/vst3_fixture.h"
#include "tests/support/vst_editor_shown.h"

namespace {

using namespace vst3;
using ambivell_vst3::kGainId;
using ambivell_vst3::kProgramId;

constexpr int kWidth = 237, kHeight = 305;

class Vst3Editor : public SharedScreenTest {
protected:
    void SetUp() override {
        SharedScreenTest::SetUp();
        if (!screen) return;
        plugin = createVst3Plugin(context);
        ASSERT_TRUE(plugin);
        plugin->setHandler(&handler);
        // Each edit the editor reports plays the user's next step: during a
        // drag that holds the host's loop the editor sees every step so.
        handler.onCall = [this](const ComponentHandler::Call&) { playStep(); };
    }

    void TearDown() override {
        if (view) release();
        plugin.reset();
        if (screen) {
            EXPECT_EQ(frame.pluginReferences(), 0u) << "the frame given back";
            EXPECT_EQ(handler.pluginReferences(), 0u) << "the handler given back";
        }
    }

    // The order hosts follow: the view, its frame, its size, attached.
    void open() {
        view = plugin->createView();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->vtbl->isPlatformTypeSupported(view, nativeViewType()), kResultTrue);
        ASSERT_EQ(view->vtbl->setFrame(view, frame.frame()), kResultOk);
        ViewRect size{};
        ASSERT_EQ(view->vtbl->getSize(view, &size), kResultOk);
        EXPECT_EQ(size.right - size.left, kWidth);
        EXPECT_EQ(size.bottom - size.top, kHeight);
        ASSERT_EQ(view->vtbl->attached(view, screen->parentWindow(), nativeViewType()), kResultOk);
        idle();
        idle();
    }

    void close() {
        ASSERT_EQ(view->vtbl->removed(view), kResultOk);
        release();
    }

    void release() {
        view->vtbl->setFrame(view, nullptr);
        EXPECT_EQ(view->vtbl->release(view), 0u) << "the host held the one reference";
        view = nullptr;
    }

    // One round of the host's loop: our run loop's timers and ready files.
    void idle() {
        screen->idleRound([this] { frame.runOnce(); });
    }

    // Rounds of the host's loop until done says so (on Windows the editor
    // works on a timer of its own, so a change shows some rounds later); the
    // bound only ends a wait for what must happen.
    bool waitFor(const std::function<bool()>& done) {
        for (int round = 0; round < 500; ++round) {
            if (done()) return true;
            idle();
        }
        return done();
    }

    bool editEnded() {
        const auto calls = handler.calls();
        return !calls.empty() && calls.back().kind == ComponentHandler::kEnd;
    }

    // The window shows expected, once the editor has drawn; the picture kept.
    bool shows(const std::vector<uint32_t>& expected, const std::string& name) {
        waitFor([&] { return screen->capture(kWidth, kHeight) == expected; });
        return shot(name) == expected;
    }

    void playStep() {
        if (steps.empty()) return;
        const std::function<void()> step = steps.front();
        steps.pop_front();
        step();
    }

    // A left press at (x, y), the moves to the points in turn, the release:
    // each step played at the editor's next edit or the host's next round,
    // whichever comes first, so that drags work whether or not they hold the
    // host's loop.
    void gesture(int x, int y, std::vector<std::pair<int, int>> moves = {}) {
        RealScreen* s = screen;
        for (const auto& to : moves) steps.push_back([s, to] { s->moveTo(to.first, to.second); });
        steps.push_back([s] { s->leftButton(false); });
        screen->moveTo(x, y);
        screen->leftButton(true);
        for (int round = 0; round < 100 && !steps.empty(); ++round) {
            idle();
            playStep();
        }
        if (!steps.empty()) {
            steps.clear();
            screen->leftButton(false);
            ADD_FAILURE() << "the gesture was not played out";
        }
        EXPECT_TRUE(waitFor([this] { return editEnded(); })) << "no end of the edit";
    }

    static void expectOneGesture(const std::vector<ComponentHandler::Call>& calls, double last) {
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls.front().kind, ComponentHandler::kBegin);
        EXPECT_EQ(calls.back().kind, ComponentHandler::kEnd);
        for (size_t i = 1; i + 1 < calls.size(); ++i) EXPECT_EQ(calls[i].kind, ComponentHandler::kPerform) << i;
        for (const auto& call : calls) EXPECT_EQ(call.id, kGainId);
        EXPECT_NEAR(calls[calls.size() - 2].value, last, 1e-6);
    }

    std::vector<uint32_t> vstEditorAt(float value) { return vstEditorShown(*screen, value, kWidth, kHeight); }

    std::vector<uint32_t> shot(const std::string& name) {
        std::vector<uint32_t> shown = screen->capture(kWidth, kHeight);
        EXPECT_TRUE(writePngFile(programDirectory() + name, shown, kWidth, kHeight));
        return shown;
    }

    HostContext context;
    ComponentHandler handler;
    PlugFrame frame{systemHasRunLoop()};
    std::unique_ptr<Vst3Instance> plugin;
    IPlugView* view = nullptr;
    std::deque<std::function<void()>> steps;
};

TEST_F(Vst3Editor, ShowsWhatTheVstEditorShowsAndFollowsTheHost) {
    const std::vector<uint32_t> at25 = vstEditorAt(0.25f), atHalf = vstEditorAt(0.5f), atTop = vstEditorAt(1.0f);
    open();
    EXPECT_EQ(screen->childWindows(), 1);
    if (systemHasRunLoop()) {
        ASSERT_EQ(frame.timerCount(), 1u) << "idle on the host's run-loop timer";
        EXPECT_GE(frame.timerIntervals().front(), 10u);
        EXPECT_LE(frame.timerIntervals().front(), 20u);
    }
    EXPECT_TRUE(shows(at25, "vst3-editor-open.png")) << "differs from the VST 2.4 editor at 0.25";

    // Host-side changes show at the next idle and are not reported back.
    ASSERT_EQ(plugin->setNormalized(kGainId, 1.0), kResultOk);
    EXPECT_TRUE(shows(atTop, "vst3-editor-host-change.png")) << "differs from the VST 2.4 editor at 1.0";
    ASSERT_EQ(plugin->setNormalized(kProgramId, 1 / 3.0), kResultOk);
    EXPECT_TRUE(shows(atHalf, "vst3-editor-program.png")) << "the program's gain, as the VST 2.4 editor at 0.5";
    ParameterChanges changes;
    fill(changes, {{kGainId, {{0, 0.25}}}});
    ASSERT_TRUE(plugin->start(256));
    ASSERT_EQ(plugin->flush(&changes), kResultOk);
    EXPECT_TRUE(shows(at25, "vst3-editor-queue-point.png")) << "a queue point moves the fader too";
    EXPECT_TRUE(handler.take().empty()) << "a host change is not reported back";

    close();
    EXPECT_EQ(screen->childWindows(), 0);
    EXPECT_EQ(frame.timerCount(), 0u);
    EXPECT_EQ(frame.fileHandlerCount(), 0u);
    EXPECT_EQ(frame.misuses(), 0);
}

TEST_F(Vst3Editor, DragAndResetReachTheHostAsBeginPerformEnd) {
    open();
    gesture(180, 183, {{180, 140}, {180, 60}});
    EXPECT_EQ(plugin->normalized(kGainId), 1.0);
    expectOneGesture(handler.take(), 1.0);
    shot("vst3-editor-dragged-to-top.png");

    screen->key(RealScreen::kControlKey, true);
    gesture(180, 120);
    screen->key(RealScreen::kControlKey, false);
    EXPECT_EQ(plugin->normalized(kGainId), 0.75);
    const auto reset = handler.take();
    ASSERT_EQ(reset.size(), 3u);
    expectOneGesture(reset, 0.75);

    // The value the editor set is the audio's value.
    gesture(180, 216);
    EXPECT_EQ(plugin->normalized(kGainId), 0.0);
    expectOneGesture(handler.take(), 0.0);
    ASSERT_TRUE(plugin->start(64));
    StereoSignal in(64);
    StereoBuffer out(64);
    ASSERT_EQ(plugin->process(in.channels, out.channels, 64), kResultOk);
    const float m = static_cast<float>((static_cast<double>(in.left[9]) + in.right[9]) / 2.0);
    EXPECT_EQ(out.left[9], in.left[9] + (in.left[9] - m) * 0.0f);
    close();
}

// Hosts forward no keys to the view: the click that starts a drag or a
// reset gives the editor the keyboard, and each arrow key is an edit of its
// own from where the fader was left.
TEST_F(Vst3Editor, ArrowKeysAfterADragOrResetReachTheHostAsBeginPerformEnd) {
    open();
    ArrowKeyEditor editor;
    editor.gesture = [this](int x, int y) { gesture(x, y); };
    editor.value = [this] { return plugin->normalized(kGainId); };
    editor.expectClickEdit = [this](double value) { expectOneGesture(handler.take(), value); };
    editor.expectKeyEdit = [this](double value) {
        ASSERT_TRUE(waitFor([this] { return editEnded(); })) << "no edit";
        const auto calls = handler.take();
        ASSERT_EQ(calls.size(), 3u);
        expectOneGesture(calls, value);
    };
    playArrowKeySteps(*screen, kWidth, editor);
    if (HasFatalFailure()) return;
    shot("vst3-editor-key-steps.png");
    close();
    EXPECT_EQ(screen->childWindows(), 0);
}

TEST_F(Vst3Editor, ViewCallsHostsMakeAroundTheWindow) {
    view = plugin->createView();
    ASSERT_NE(view, nullptr);
    for (const char* type : {kPlatformX11Window, kPlatformHwnd, kPlatformNsView, "Wayland"}) {
        SCOPED_TRACE(type);
        const bool native = std::string(type) == nativeViewType();
        EXPECT_EQ(view->vtbl->isPlatformTypeSupported(view, type), native ? kResultTrue : kResultFalse);
        if (!native) {
            EXPECT_NE(view->vtbl->attached(view, screen->parentWindow(), type), kResultOk);
        }
    }
    EXPECT_EQ(view->vtbl->isPlatformTypeSupported(view, nullptr), kResultFalse);
    // The size before attached (some hosts ask first), fixed.
    ViewRect size{1, 2, 3, 4};
    ASSERT_EQ(view->vtbl->getSize(view, &size), kResultOk);
    EXPECT_EQ(size.left, 0);
    EXPECT_EQ(size.top, 0);
    EXPECT_EQ(size.right, kWidth);
    EXPECT_EQ(size.bottom, kHeight);
    EXPECT_EQ(view->vtbl->canResize(view), kResultFalse);
    ViewRect wish{0, 0, 400, 100};
    EXPECT_EQ(view->vtbl->checkSizeConstraint(view, &wish), kResultTrue);
    EXPECT_EQ(wish.right - wish.left, kWidth);
    EXPECT_EQ(wish.bottom - wish.top, kHeight);
    ViewRect ours{0, 0, kWidth, kHeight};
    EXPECT_EQ(view->vtbl->onSize(view, &ours), kResultOk);
    EXPECT_EQ(view->vtbl->onWheel(view, 1.0f), kResultFalse);
    EXPECT_EQ(view->vtbl->onKeyDown(view, u'a', 0, 0), kResultFalse);
    EXPECT_EQ(view->vtbl->onKeyUp(view, u'a', 0, 0), kResultFalse);
    EXPECT_NE(view->vtbl->getSize(view, nullptr), kResultOk);
    EXPECT_NE(view->vtbl->removed(view), kResultOk) << "removed before attached";
    if (auto* scale = [&] {
            void* obj = nullptr;
            view->vtbl->queryInterface(view, iid::IPlugViewContentScaleSupport.bytes, &obj);
            return static_cast<IPlugViewContentScaleSupport*>(obj);
        }()) {
        EXPECT_EQ(scale->vtbl->setContentScaleFactor(scale, 1.0f), kResultOk);
        scale->vtbl->release(scale);
    }
    EXPECT_EQ(screen->childWindows(), 0);

    ASSERT_EQ(view->vtbl->setFrame(view, frame.frame()), kResultOk);
    ASSERT_EQ(view->vtbl->attached(view, screen->parentWindow(), nativeViewType()), kResultOk);
    EXPECT_EQ(view->vtbl->attached(view, screen->parentWindow(), nativeViewType()), kResultFalse) << "twice";
    idle();
    EXPECT_EQ(screen->childWindows(), 1);
    EXPECT_EQ(frame.resizeRequests(), 0);

    // A release without removed cleans up too.
    release();
    EXPECT_EQ(screen->childWindows(), 0);
    EXPECT_EQ(frame.timerCount(), 0u);
    EXPECT_EQ(frame.fileHandlerCount(), 0u);

    // Views made only to probe, as hosts do, and two at once.
    for (int i = 0; i < 3; ++i) {
        IPlugView* probe = plugin->createView();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->vtbl->release(probe), 0u);
    }
    open();
    IPlugView* second = plugin->createView();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->vtbl->release(second), 0u);
    close();
    // The plug-in destroyed with its editor attached closes it.
    open();
    view->vtbl->setFrame(view, nullptr);
    view->vtbl->release(view);
    view = nullptr;
    plugin.reset();
    EXPECT_EQ(screen->childWindows(), 0);
    EXPECT_EQ(frame.timerCount(), 0u);
}

// Removed and attached again a thousand times: nothing left over.
TEST_F(Vst3Editor, AttachedAndRemovedAThousandTimes) {
    const std::vector<uint32_t> at25 = vstEditorAt(0.25f);
    view = plugin->createView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->vtbl->setFrame(view, frame.frame()), kResultOk);
    for (int round = 0; round < 1000; ++round) {
        ASSERT_EQ(view->vtbl->attached(view, screen->parentWindow(), nativeViewType()), kResultOk) << round;
        if (round % 100 == 0) {
            idle();
            ASSERT_EQ(screen->childWindows(), 1) << round;
        }
        ASSERT_EQ(view->vtbl->removed(view), kResultOk) << round;
    }
    EXPECT_EQ(screen->childWindows(), 0);
    EXPECT_EQ(frame.timerCount(), 0u);
    EXPECT_EQ(frame.fileHandlerCount(), 0u);
    EXPECT_EQ(frame.misuses(), 0);
    ASSERT_EQ(view->vtbl->attached(view, screen->parentWindow(), nativeViewType()), kResultOk);
    EXPECT_TRUE(shows(at25, "vst3-editor-after-a-thousand.png"));
    close();
}

TEST_F(Vst3Editor, HostDestroyingItsWindowFirstIsHarmless) {
    const std::vector<uint32_t> atTop = vstEditorAt(1.0f);
    open();
    screen->replaceParent();
    ASSERT_EQ(plugin->setNormalized(kGainId, 1.0), kResultOk);  // something to draw into the vanished window
    idle();
    idle();
    close();
    EXPECT_EQ(screen->childWindows(), 0);
    open();
    EXPECT_EQ(screen->childWindows(), 1);
    EXPECT_TRUE(shows(atTop, "vst3-editor-after-parent-destroyed.png"));
    close();
}

TEST_F(Vst3Editor, NoEditorWithoutTheHostsRunLoop) {
    if (!systemHasRunLoop()) GTEST_SKIP() << "the editor keeps its own time here";
    PlugFrame bare(false);
    view = plugin->createView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->vtbl->setFrame(view, bare.frame()), kResultOk);
    EXPECT_NE(view->vtbl->attached(view, screen->parentWindow(), nativeViewType()), kResultOk);
    EXPECT_EQ(screen->childWindows(), 0);
    view->vtbl->setFrame(view, nullptr);
    EXPECT_EQ(bare.pluginReferences(), 0u);
    // Nor without any frame.
    EXPECT_NE(view->vtbl->attached(view, screen->parentWindow(), nativeViewType()), kResultOk);
    EXPECT_EQ(screen->childWindows(), 0);
    release();
}

}  // namespace
