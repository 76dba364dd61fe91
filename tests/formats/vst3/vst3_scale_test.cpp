// The VST 3 view at the host's content scale factor, in a real window of the
// system (X11 under Xvfb, Win32 under wine): the factor before the frame and
// while attached, getSize against the window's real size and the pixels
// against the VST 2.4 editor at the same scale, resizeView answered by the
// host's onSize (the one place the window changes), and the factors a host
// must not get taken.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "tests/formats/vst3/vst3_screen_test.h"
#include "tests/support/vst_editor_shown.h"

namespace {

using namespace vst3;

struct ScaledSize {
    float scale;
    Size size;
};

constexpr ScaledSize kSizes[] = {{1.0f, {237, 305}}, {1.5f, {356, 458}}, {2.0f, {474, 610}}, {2.5f, {593, 763}}};

const float kBadFactors[] = {0.0f,
                             -0.0f,
                             -1.0f,
                             0.5f,
                             0.9999f,
                             4.0001f,
                             5.0f,
                             1e30f,
                             std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::denorm_min()};

class Vst3Scale : public Vst3ScreenTest {
protected:
    void SetUp() override {
        Vst3ScreenTest::SetUp();
        if (!screen) return;
        // Room for the editor at 2.5.
        screen->resizeParent(640, 800);
        createView();
        void* obj = nullptr;
        ASSERT_EQ(view->vtbl->queryInterface(view, iid::IPlugViewContentScaleSupport.bytes, &obj), kResultOk);
        scale = static_cast<IPlugViewContentScaleSupport*>(obj);
        ASSERT_NE(scale, nullptr);
    }

    void TearDown() override {
        if (scale) scale->vtbl->release(scale);
        Vst3ScreenTest::TearDown();
    }

    tresult setFactor(float factor) { return scale->vtbl->setContentScaleFactor(scale, factor); }

    void attach() {
        ASSERT_EQ(view->vtbl->setFrame(view, frame.frame()), kResultOk);
        ASSERT_EQ(view->vtbl->attached(view, screen->parentWindow(), nativeViewType()), kResultOk);
        idle();
        idle();
    }

    void detach() {
        ASSERT_EQ(view->vtbl->removed(view), kResultOk);
        view->vtbl->setFrame(view, nullptr);
        EXPECT_EQ(screen->childWindows(), 0);
    }

    // What the VST 2.4 editor shows in the same window at this scale; asked
    // while no view of ours is attached.
    std::vector<uint32_t> vstEditorAt(float factor, const Size& size) {
        return vstEditorShown(*screen, 0.25f, size.width, size.height, factor);
    }

    // The window shows that, once the editor has drawn (on Windows it idles
    // on a timer of its own, so it may take more rounds).
    void expectShows(const std::vector<uint32_t>& expected, const Size& size) {
        expectShowsVstEditor(*screen, expected, size.width, size.height, 500, [this] { idle(); });
    }

    IPlugViewContentScaleSupport* scale = nullptr;
};

TEST_F(Vst3Scale, TheScaleFaceBelongsToTheView) {
    void* back = nullptr;
    ASSERT_EQ(scale->vtbl->queryInterface(scale, iid::IPlugView.bytes, &back), kResultOk);
    EXPECT_EQ(back, view);
    void* unknown = nullptr;
    ASSERT_EQ(scale->vtbl->queryInterface(scale, iid::FUnknown.bytes, &unknown), kResultOk);
    EXPECT_EQ(unknown, view) << "one identity";
    EXPECT_EQ(scale->vtbl->addRef(scale), 5u) << "references count on the view";
    EXPECT_EQ(view->vtbl->release(view), 4u);
    EXPECT_EQ(view->vtbl->release(view), 3u);
    EXPECT_EQ(scale->vtbl->release(scale), 2u);
}

// The order hosts follow: the factor, then the size, before attached.
TEST_F(Vst3Scale, TheWindowIsTheSizeReportedAtEachScale) {
    for (const ScaledSize& expected : kSizes) {
        SCOPED_TRACE(expected.scale);
        const std::vector<uint32_t> vst = vstEditorAt(expected.scale, expected.size);
        ASSERT_EQ(setFactor(expected.scale), kResultTrue);
        EXPECT_EQ(reported(), expected.size) << "before the frame";
        attach();
        EXPECT_EQ(reported(), expected.size);
        EXPECT_EQ(windowSize(), expected.size) << "the window's real size";
        ViewRect wish{0, 0, 100, 100};
        EXPECT_EQ(view->vtbl->checkSizeConstraint(view, &wish), kResultTrue);
        EXPECT_EQ(sizeOf(wish), expected.size);
        ViewRect ours{0, 0, expected.size.width, expected.size.height};
        EXPECT_EQ(view->vtbl->onSize(view, &ours), kResultOk);
        EXPECT_EQ(view->vtbl->canResize(view), kResultFalse);
        expectShows(vst, expected.size);
        EXPECT_EQ(frame.resizeRequests(), 0) << "the host read the size it attached at";
        detach();
    }
    ASSERT_EQ(setFactor(4.0f), kResultTrue);
    EXPECT_EQ(reported(), (Size{948, 1220}));
}

// A host that takes the size: inside resizeView it reads the size it shows
// (the old one) and calls onSize with the new; only then does the window
// change.
TEST_F(Vst3Scale, AFactorWhileAttachedResizesThroughTheHost) {
    frame.takeResizes = true;
    Size atOnSize{0, 0};
    frame.beforeOnSize = [&] { atOnSize = windowSize(); };
    const std::vector<uint32_t> vst = vstEditorAt(2.0f, {474, 610});
    ASSERT_EQ(setFactor(1.0f), kResultTrue);
    attach();
    ASSERT_EQ(windowSize(), (Size{237, 305}));

    ASSERT_EQ(setFactor(2.0f), kResultTrue);
    ASSERT_EQ(frame.resizes.size(), 1u);
    const PlugFrame::Resize& made = frame.resizes[0];
    EXPECT_EQ(made.asked.left, 0);
    EXPECT_EQ(made.asked.top, 0);
    EXPECT_EQ(sizeOf(made.asked), (Size{474, 610}));
    EXPECT_EQ(made.sizeAnswer, kResultOk);
    EXPECT_EQ(sizeOf(made.sizeShown), (Size{237, 305})) << "inside resizeView the host still shows the old size";
    EXPECT_TRUE(made.onSizeCalled);
    EXPECT_EQ(made.onSizeAnswer, kResultOk);
    EXPECT_EQ(atOnSize, (Size{237, 305})) << "the window waits for onSize";
    EXPECT_EQ(windowSize(), (Size{474, 610}));
    EXPECT_EQ(reported(), (Size{474, 610}));
    expectShows(vst, {474, 610});

    // The same factor again asks nothing.
    ASSERT_EQ(setFactor(2.0f), kResultTrue);
    EXPECT_EQ(frame.resizes.size(), 1u);
    EXPECT_EQ(frame.misuses(), 0);
}

// A host that says no to resizeView: the size reported is the new one at
// once, the window stays as it is until the host calls onSize.
TEST_F(Vst3Scale, TheWindowChangesOnlyInOnSize) {
    const std::vector<uint32_t> vst = vstEditorAt(1.5f, {356, 458});
    ASSERT_EQ(setFactor(2.0f), kResultTrue);
    attach();
    ASSERT_EQ(windowSize(), (Size{474, 610}));
    ASSERT_EQ(setFactor(1.5f), kResultTrue);
    ASSERT_EQ(frame.resizes.size(), 1u);
    EXPECT_EQ(sizeOf(frame.resizes[0].asked), (Size{356, 458}));
    idle();
    EXPECT_EQ(reported(), (Size{356, 458}));
    EXPECT_EQ(windowSize(), (Size{474, 610})) << "no onSize yet";

    ViewRect old{0, 0, 474, 610};
    EXPECT_EQ(view->vtbl->onSize(view, &old), kResultFalse) << "not our size any more";
    EXPECT_EQ(windowSize(), (Size{474, 610}));
    ViewRect ours{0, 0, 356, 458};
    EXPECT_EQ(view->vtbl->onSize(view, &ours), kResultOk);
    idle();
    EXPECT_EQ(windowSize(), (Size{356, 458}));
    expectShows(vst, {356, 458});
}

TEST_F(Vst3Scale, BadFactorsAreRefusedAndChangeNothing) {
    const std::vector<uint32_t> vst = vstEditorAt(1.5f, {356, 458});
    for (float bad : kBadFactors) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(setFactor(bad), kResultFalse) << "before the frame";
        EXPECT_EQ(reported(), (Size{237, 305}));
    }
    ASSERT_EQ(setFactor(1.5f), kResultTrue);
    frame.takeResizes = true;
    attach();
    for (float bad : kBadFactors) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(setFactor(bad), kResultFalse);
        EXPECT_EQ(reported(), (Size{356, 458}));
    }
    idle();
    EXPECT_EQ(frame.resizeRequests(), 0);
    EXPECT_EQ(windowSize(), (Size{356, 458}));
    expectShows(vst, {356, 458});
}

// A host that sets no factor gets the desktop's (Xft.dpi 144 here: 1.5);
// once it sets one, its word beats the desktop's.
TEST_F(Vst3Scale, WithoutTheHostsFactorTheDesktopsAndTheHostsBeatsIt) {
    std::string why;
    if (!useOwnDesktop(&why)) GTEST_SKIP() << why;
    screen->resizeParent(640, 800);
    ASSERT_TRUE(screen->setDesktopDpi(144));
    frame.takeResizes = true;
    EXPECT_EQ(reported(), (Size{356, 458}));
    attach();
    EXPECT_EQ(windowSize(), (Size{356, 458}));
    EXPECT_EQ(frame.resizeRequests(), 0);
    ASSERT_EQ(setFactor(1.0f), kResultTrue);
    ASSERT_EQ(frame.resizes.size(), 1u);
    EXPECT_EQ(sizeOf(frame.resizes[0].asked), (Size{237, 305}));
    EXPECT_EQ(windowSize(), (Size{237, 305}));
    EXPECT_EQ(reported(), (Size{237, 305}));
}

}  // namespace
