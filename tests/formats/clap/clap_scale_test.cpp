// The CLAP editor at the host's scale, in a real window of the system (X11
// under Xvfb, Win32 under wine): set_scale before the window and while it is
// shown, the size get_size reports against the window's real size and the
// pixels against the VST 2.4 editor at the same scale, and the scales a host
// must not get taken.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "tests/formats/clap/clap_screen_test.h"
#include "tests/support/vst_editor_shown.h"

namespace {

struct ScaledSize {
    double scale;
    uint32_t width;
    uint32_t height;
};

// Round half up: 2.5 gives 593 x 763, not lrint's 592 x 762.
constexpr ScaledSize kSizes[] = {{1.0, 237, 305}, {1.5, 356, 458}, {2.0, 474, 610}, {2.5, 593, 763}};

const double kBadScales[] = {0.0,
                             -0.0,
                             -1.0,
                             -2.0,
                             0.5,
                             0.999999,
                             4.000001,
                             5.0,
                             1e300,
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::denorm_min()};

class ClapScale : public ClapScreenTest {
protected:
    void SetUp() override {
        ClapScreenTest::SetUp();
        if (!screen) return;
        // Room for the editor at 2.5.
        screen->resizeParent(640, 800);
        create();
        host.onRequestResize = [this](ClapHost::Size) { windowAtRequest = windowSize(); };
    }

    // The embedded order hosts follow, with the scale where they pass it.
    void open(double scale) {
        const clap_window window = parentWindow();
        ASSERT_TRUE(gui->create(p, window.api, false));
        ASSERT_TRUE(gui->set_scale(p, scale));
        ASSERT_TRUE(gui->set_parent(p, &window));
        ASSERT_TRUE(gui->show(p));
        idle();
        idle();
    }

    // What the VST 2.4 editor shows in the same window at this scale; asked
    // while no editor of ours is shown.
    std::vector<uint32_t> vstEditorAt(double scale, const ClapHost::Size& size) {
        return vstEditorShown(*screen, 0.25f, static_cast<int>(size.width), static_cast<int>(size.height), scale);
    }

    // The window shows that once the editor has drawn.
    void expectShows(const std::vector<uint32_t>& expected, const ClapHost::Size& size) {
        expectShowsVstEditor(*screen, expected, static_cast<int>(size.width), static_cast<int>(size.height), 100,
                             [this] { idle(); });
    }

    ClapHost::Size windowAtRequest{0, 0};
};

TEST_F(ClapScale, TheWindowIsTheSizeReportedAtEachScale) {
    for (const ScaledSize& expected : kSizes) {
        SCOPED_TRACE(expected.scale);
        const ClapHost::Size size{expected.width, expected.height};
        const std::vector<uint32_t> vst = vstEditorAt(expected.scale, size);
        open(expected.scale);
        EXPECT_EQ(reported(), size);
        EXPECT_EQ(windowSize(), size) << "the window's real size";
        EXPECT_TRUE(gui->set_size(p, size.width, size.height));
        if (expected.scale != 1.0) {
            EXPECT_FALSE(gui->set_size(p, 237, 305)) << "the 1x size is not ours at this scale";
        }
        EXPECT_FALSE(gui->can_resize(p));
        expectShows(vst, size);
        EXPECT_TRUE(host.resizeRequests.empty()) << "the host read the size it opened at";
        gui->destroy(p);
        EXPECT_EQ(screen->childWindows(), 0);
    }
    // Asked before the window, the size is at the scale already.
    const clap_window window = parentWindow();
    ASSERT_TRUE(gui->create(p, window.api, false));
    ASSERT_TRUE(gui->set_scale(p, 2.0));
    EXPECT_EQ(reported(), (ClapHost::Size{474, 610}));
    ASSERT_TRUE(gui->set_scale(p, 4.0));
    EXPECT_EQ(reported(), (ClapHost::Size{948, 1220}));
    EXPECT_EQ(host.wrongThreadCalls.load(), 0);
}

TEST_F(ClapScale, AScaleWhileShownAsksTheHostForTheNewSize) {
    host.takeResizes = true;
    const std::vector<uint32_t> at2 = vstEditorAt(2.0, {474, 610}), at15 = vstEditorAt(1.5, {356, 458});
    open(1.0);
    ASSERT_EQ(windowSize(), (ClapHost::Size{237, 305}));
    EXPECT_TRUE(gui->set_scale(p, 2.0));
    ASSERT_EQ(host.resizeRequests.size(), 1u);
    EXPECT_EQ(host.resizeRequests[0], (ClapHost::Size{474, 610}));
    EXPECT_EQ(windowAtRequest, (ClapHost::Size{237, 305})) << "the host is asked before our window grows";
    EXPECT_EQ(reported(), (ClapHost::Size{474, 610}));
    EXPECT_TRUE(gui->set_size(p, 474, 610)) << "a host may answer with set_size";
    idle();
    EXPECT_EQ(windowSize(), (ClapHost::Size{474, 610}));
    expectShows(at2, {474, 610});

    // Back, and a host that says no: our window holds the editor anyway.
    host.takeResizes = false;
    EXPECT_TRUE(gui->set_scale(p, 1.5));
    ASSERT_EQ(host.resizeRequests.size(), 2u);
    EXPECT_EQ(host.resizeRequests[1], (ClapHost::Size{356, 458}));
    idle();
    EXPECT_EQ(reported(), (ClapHost::Size{356, 458}));
    EXPECT_EQ(windowSize(), (ClapHost::Size{356, 458}));
    expectShows(at15, {356, 458});

    // The same scale again asks nothing.
    EXPECT_TRUE(gui->set_scale(p, 1.5));
    EXPECT_EQ(host.resizeRequests.size(), 2u);

    // Hidden, a new scale only changes the size the window will have.
    EXPECT_TRUE(gui->hide(p));
    EXPECT_TRUE(gui->set_scale(p, 2.0));
    EXPECT_EQ(host.resizeRequests.size(), 2u);
    EXPECT_EQ(reported(), (ClapHost::Size{474, 610}));
    EXPECT_TRUE(gui->show(p));
    idle();
    EXPECT_EQ(windowSize(), (ClapHost::Size{474, 610}));
    EXPECT_EQ(host.wrongThreadCalls.load(), 0);
}

// A host without the gui extension of its own cannot be asked: the editor
// still takes the scale.
TEST_F(ClapScale, AHostThatCannotBeAskedStillGetsTheScale) {
    plugin.reset();
    host.offerGui = false;
    plugin = createClapPlugin(host);
    ASSERT_TRUE(plugin);
    gui = plugin->gui();
    p = plugin->plugin();
    open(1.0);
    EXPECT_TRUE(gui->set_scale(p, 2.0));
    idle();
    EXPECT_EQ(reported(), (ClapHost::Size{474, 610}));
    EXPECT_EQ(windowSize(), (ClapHost::Size{474, 610}));
    EXPECT_TRUE(host.resizeRequests.empty());
}

TEST_F(ClapScale, BadScalesAreRefusedAndChangeNothing) {
    const std::vector<uint32_t> at15 = vstEditorAt(1.5, {356, 458});
    const clap_window window = parentWindow();
    ASSERT_TRUE(gui->create(p, window.api, false));
    for (double bad : kBadScales) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(gui->set_scale(p, bad)) << "before the window";
    }
    EXPECT_EQ(reported(), (ClapHost::Size{237, 305}));
    gui->destroy(p);

    open(1.5);
    for (double bad : kBadScales) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(gui->set_scale(p, bad));
        EXPECT_EQ(reported(), (ClapHost::Size{356, 458}));
    }
    idle();
    EXPECT_TRUE(host.resizeRequests.empty());
    EXPECT_EQ(windowSize(), (ClapHost::Size{356, 458}));
    expectShows(at15, {356, 458});
    // The ends of the range are good ones.
    EXPECT_TRUE(gui->set_scale(p, 1.0));
    EXPECT_EQ(reported(), (ClapHost::Size{237, 305}));
}

// A host that passes no scale gets the desktop's (Xft.dpi 144 here: 1.5);
// once it passes one, its word beats the desktop's.
TEST_F(ClapScale, WithoutTheHostsScaleTheDesktopsAndTheHostsBeatsIt) {
    std::string why;
    if (!useOwnDesktop(&why)) GTEST_SKIP() << why;
    screen->resizeParent(640, 800);
    ASSERT_TRUE(screen->setDesktopDpi(144));
    const clap_window window = parentWindow();
    ASSERT_TRUE(gui->create(p, window.api, false));
    EXPECT_EQ(reported(), (ClapHost::Size{356, 458}));
    ASSERT_TRUE(gui->set_parent(p, &window));
    ASSERT_TRUE(gui->show(p));
    idle();
    EXPECT_EQ(windowSize(), (ClapHost::Size{356, 458}));
    EXPECT_TRUE(host.resizeRequests.empty());

    EXPECT_TRUE(gui->set_scale(p, 1.0));
    idle();
    EXPECT_EQ(reported(), (ClapHost::Size{237, 305}));
    EXPECT_EQ(windowSize(), (ClapHost::Size{237, 305}));
    ASSERT_EQ(host.resizeRequests.size(), 1u);
    EXPECT_EQ(host.resizeRequests[0], (ClapHost::Size{237, 305}));
    // And it stays the editor's scale when the window opens again.
    gui->destroy(p);
    ASSERT_TRUE(gui->create(p, window.api, false));
    EXPECT_EQ(reported(), (ClapHost::Size{237, 305}));
}

}  // namespace
