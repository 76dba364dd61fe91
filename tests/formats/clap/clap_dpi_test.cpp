// The CLAP editor at the desktop's DPI on Windows, with no scale from the
// host: run under wine with LogPixels set (by run_at_dpi.sh, in the wine
// prefix the DPI tests share), which says the DPI in AMBIVELL_EXPECTED_DPI.
// Skipped without it or without a display.
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/editor_scale_request.h"
#include "tests/formats/clap/clap_screen_test.h"

namespace {

class ClapDpi : public ClapScreenTest {
protected:
    void SetUp() override {
        const char* dpi = std::getenv("AMBIVELL_EXPECTED_DPI");
        if (!dpi || !*dpi) GTEST_SKIP() << "run by run_at_dpi.sh, which sets the desktop's DPI";
        ClapScreenTest::SetUp();
        if (!screen) return;
        screen->resizeParent(640, 800);
        const double s = std::atoi(dpi) / 96.0;
        expected = {static_cast<uint32_t>(scaledLength(237, s)), static_cast<uint32_t>(scaledLength(305, s))};
        create();
    }

    ClapHost::Size expected{0, 0};
};

TEST_F(ClapDpi, TheSizeAndTheWindowFollowTheDpiAndTheHostsScaleBeatsIt) {
    const clap_window window = parentWindow();
    ASSERT_TRUE(gui->create(p, window.api, false));
    EXPECT_EQ(reported(), expected) << "the desktop's DPI before the window";
    ASSERT_TRUE(gui->set_parent(p, &window));
    ASSERT_TRUE(gui->show(p));
    for (int round = 0; round < 3; ++round) idle();
    EXPECT_EQ(windowSize(), expected) << "the window's DPI";
    EXPECT_EQ(reported(), expected);
    EXPECT_TRUE(host.resizeRequests.empty()) << "the host read this size already";

    host.takeResizes = true;
    EXPECT_TRUE(gui->set_scale(p, 1.0));
    for (int round = 0; round < 3; ++round) idle();
    const ClapHost::Size unscaled{237, 305};
    EXPECT_EQ(reported(), unscaled);
    EXPECT_EQ(windowSize(), unscaled);
    if (!(expected == unscaled)) {
        ASSERT_EQ(host.resizeRequests.size(), 1u);
        EXPECT_EQ(host.resizeRequests[0], unscaled);
    }
}

}  // namespace
