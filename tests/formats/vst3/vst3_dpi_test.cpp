// The VST 3 view at the desktop's DPI on Windows, with no factor from the
// host: run under wine with LogPixels set (by run_at_dpi.sh, in a wine
// prefix of the test's own), which says the DPI in AMBIVELL_EXPECTED_DPI.
// Skipped without it or without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "editor_scale_request.h"
#include "plug_frame.h"
#include "shared_screen_test.h"
#include "view_system.h"
#include "vst3_fixture.h"

namespace {

using namespace vst3;

struct Size {
    int width;
    int height;
    bool operator==(const Size& other) const { return width == other.width && height == other.height; }
};

std::ostream& operator<<(std::ostream& out, const Size& size) { return out << size.width << " x " << size.height; }

class Vst3Dpi : public SharedScreenTest {
protected:
    void SetUp() override {
        const char* dpi = std::getenv("AMBIVELL_EXPECTED_DPI");
        if (!dpi || !*dpi) GTEST_SKIP() << "run by run_at_dpi.sh, which sets the desktop's DPI";
        SharedScreenTest::SetUp();
        if (!screen) return;
        screen->resizeParent(640, 800);
        const double s = std::atoi(dpi) / 96.0;
        expected = {scaledLength(237, s), scaledLength(305, s)};
        plugin = createVst3Plugin(context);
        ASSERT_TRUE(plugin);
        view = plugin->createView();
        ASSERT_NE(view, nullptr);
    }

    void TearDown() override {
        if (view) {
            view->vtbl->removed(view);
            view->vtbl->setFrame(view, nullptr);
            view->vtbl->release(view);
        }
        plugin.reset();
    }

    Size reported() const {
        ViewRect rect{};
        EXPECT_EQ(view->vtbl->getSize(view, &rect), kResultOk);
        return {rect.right - rect.left, rect.bottom - rect.top};
    }

    Size windowSize() const {
        Size size{0, 0};
        screen->childSize(&size.width, &size.height);
        return size;
    }

    void idle() {
        screen->idleRound([this] { frame.runOnce(); });
    }

    HostContext context;
    PlugFrame frame{systemHasRunLoop()};
    std::unique_ptr<Vst3Instance> plugin;
    IPlugView* view = nullptr;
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
