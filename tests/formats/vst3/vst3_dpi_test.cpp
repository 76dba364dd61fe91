// The VST 3 view at the desktop's DPI on Windows, with no factor from the
// host: run under wine with LogPixels set (by run_at_dpi.sh, in the wine
// prefix the DPI tests share), which says the DPI in AMBIVELL_EXPECTED_DPI.
// Skipped without it or without a display.
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/editor_scale_request.h"
#include "tests/formats/vst3/vst3_screen_test.h"

namespace {

using namespace vst3;

class Vst3Dpi : public Vst3ScreenTest {
protected:
    void SetUp() override {
        const char* dpi = std::getenv("AMBIVELL_EXPECTED_DPI");
        if (!dpi || !*dpi) GTEST_SKIP() << "run by run_at_dpi.sh, which sets the desktop's DPI";
        Vst3ScreenTest::SetUp();
        if (!screen) return;
        screen->resizeParent(640, 800);
        const double s = std::atoi(dpi) / 96.0;
        expected = {scaledLength(237, s), scaledLength(305, s)};
        createView();
    }

    Size expected{0, 0};
};

TEST_F(Vst3Dpi, TheSizeAndTheWindowFollowTheDpiAndTheHostsFactorBeatsIt) {
    EXPECT_EQ(reported(), expected) << "the desktop's DPI before the window";
    frame.takeResizes = true;
    ASSERT_EQ(view->vtbl->setFrame(view, frame.frame()), kResultOk);
    ASSERT_EQ(view->vtbl->attached(view, screen->parentWindow(), nativeViewType()), kResultOk);
    for (int round = 0; round < 3; ++round) idle();
    EXPECT_EQ(windowSize(), expected) << "the window's DPI";
    EXPECT_EQ(reported(), expected);
    EXPECT_EQ(frame.resizeRequests(), 0) << "the host read this size already";

    void* obj = nullptr;
    ASSERT_EQ(view->vtbl->queryInterface(view, iid::IPlugViewContentScaleSupport.bytes, &obj), kResultOk);
    auto* scale = static_cast<IPlugViewContentScaleSupport*>(obj);
    EXPECT_EQ(scale->vtbl->setContentScaleFactor(scale, 1.0f), kResultTrue);
    scale->vtbl->release(scale);
    for (int round = 0; round < 3; ++round) idle();
    const Size unscaled{237, 305};
    EXPECT_EQ(reported(), unscaled);
    EXPECT_EQ(windowSize(), unscaled);
    if (!(expected == unscaled)) {
        ASSERT_EQ(frame.resizes.size(), 1u);
        EXPECT_EQ(frame.resizes[0].asked.right - frame.resizes[0].asked.left, 237);
        EXPECT_EQ(frame.resizes[0].asked.bottom - frame.resizes[0].asked.top, 305);
    }
}

}  // namespace
