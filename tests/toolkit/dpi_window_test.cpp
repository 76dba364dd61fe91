// The Windows DLL follows the DPI the system gives its window, with no word
// from the host: run under wine with the desktop's LogPixels set (by
// run_at_dpi.sh, in the wine prefix the DPI tests share), which says the DPI in
// AMBIVELL_EXPECTED_DPI. Skipped without it or without a display.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "framework/editor_scale_request.h"
#include "tests/support/platform/real_screen.h"
#include "tests/support/recording_host.h"
#include "tests/support/shared_screen_test.h"
#include "tests/support/test_plugin.h"

namespace {

using Size = std::pair<int, int>;

// Works out the editor size that belongs to the expected DPI and gives each case a fresh effect.
// The cases compare three views of the size with it: the rectangle the plug-in reports, the child
// window on the screen, and the resize requests the recording host has collected.
class DpiWindow : public SharedScreenTest {
protected:
    void SetUp() override {
        const char* dpi = std::getenv("AMBIVELL_EXPECTED_DPI");
        // Skipping returns from SetUp at once, before a screen is opened or an effect made.
        if (!dpi || !*dpi) GTEST_SKIP() << "run by run_at_dpi.sh, which sets the desktop's DPI";
        expectedDpi = std::atoi(dpi);
        SharedScreenTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so the null screen has to
        // stop this one too.
        if (!screen) return;
        // 96 DPI is a scale of 1; 192 gives 2.
        const double s = expectedDpi / 96.0;
        expected = Size{scaledLength(237, s), scaledLength(305, s)};
        plugin = createPlugin(host);
        ASSERT_TRUE(plugin);
    }

    void TearDown() override {
        // TearDown runs after a skipped SetUp as well, when there is no plugin.
        if (plugin) plugin->dispatch(effEditClose);
    }

    Size reported() {
        ERect* rect = nullptr;
        EXPECT_EQ(plugin->dispatch(effEditGetRect, 0, 0, &rect), 1);
        // -1 by -1 is a size no case expects, so a missing rectangle fails the comparison instead
        // of being dereferenced.
        return rect ? Size{rect->right - rect->left, rect->bottom - rect->top} : Size{-1, -1};
    }
    Size child() {
        int width = -1, height = -1;
        EXPECT_TRUE(screen->childSize(&width, &height));
        return Size{width, height};
    }
    // The requests recorded from index from onwards, as width and height; the host callback
    // carries them in index and value. A case notes the number of calls first to leave out earlier
    // ones.
    std::vector<Size> sizeRequests(size_t from) const {
        std::vector<Size> asked;
        for (size_t i = from; i < host.calls.size(); ++i)
            if (host.calls[i].opcode == audioMasterSizeWindow)
                asked.emplace_back(host.calls[i].index, static_cast<int>(host.calls[i].value));
        return asked;
    }
    void open() {
        ASSERT_EQ(plugin->dispatch(effEditOpen, 0, 0, screen->parentWindow()), 1);
        screen->idleRound([this] { plugin->dispatch(effEditIdle); });
    }

    int expectedDpi = 0;
    Size expected;
    // Declared before plugin and so destroyed after it: the effect is created with a reference to
    // this host.
    RecordingHost host;
    std::unique_ptr<PluginInstance> plugin;
};

TEST_F(DpiWindow, TheSystemSaysTheDpiTheTestAskedFor) {
    HDC screenDc = GetDC(nullptr);
    // Checks the setup itself: if the desktop's DPI had not been applied, failures in the other
    // cases would say little about the plug-in.
    EXPECT_EQ(GetDeviceCaps(screenDc, LOGPIXELSX), expectedDpi);
    ReleaseDC(nullptr, screenDc);
}

TEST_F(DpiWindow, TheRectangleAndTheWindowFollowTheDpiBeforeAndAfterOpen) {
    EXPECT_EQ(reported(), expected) << "the system's DPI before any window";
    // Taken after the rectangle was read, so that the count covers what opening and the first idle
    // ask of the host.
    const size_t before = host.calls.size();
    open();
    EXPECT_EQ(child(), expected) << "the window's DPI at open";
    EXPECT_EQ(reported(), expected);
    EXPECT_TRUE(sizeRequests(before).empty()) << "the host read this size already";
    // Polled while open: the DPI stays, so nothing changes.
    for (int round = 0; round < 3; ++round) screen->idleRound([this] { plugin->dispatch(effEditIdle); });
    EXPECT_EQ(screen->childWindows(), 1);
    EXPECT_EQ(child(), expected);
}

TEST_F(DpiWindow, AHostThatAskedNothingIsToldTheSizeAtOpen) {
    open();
    EXPECT_EQ(child(), expected);
    const std::vector<Size> asked = sizeRequests(0);
    // At 96 DPI the window already has the unscaled size, so there is nothing to ask for. At other
    // settings exactly one request is expected, even though open also runs an idle round.
    if (expected == Size{237, 305}) {
        EXPECT_TRUE(asked.empty());
    } else {
        EXPECT_EQ(asked, std::vector<Size>{expected}) << "the host has 1x in mind";
    }
}

TEST_F(DpiWindow, TheHostsScaleBeatsTheSystems) {
    open();
    // Leaves out the request that opening may have made, so just the answer to the host's scale is
    // looked at.
    const size_t before = host.calls.size();
    // Sent while the editor is open: window and rectangle must have changed by the time the call
    // returns, with no idle in between.
    ASSERT_EQ(plugin->dispatch(effVendorSpecific, kEditorScaleVendor, kEditorScaleRequest, nullptr, 1.0f), 1);
    const Size unscaled{237, 305};
    EXPECT_EQ(child(), unscaled);
    EXPECT_EQ(reported(), unscaled);
    // With the desktop at 96 DPI the scale changes nothing, so the requests are not checked.
    if (expected != unscaled) {
        EXPECT_EQ(sizeRequests(before), std::vector<Size>{unscaled});
    }
    // Idle rounds must not bring the system's DPI back over the scale the host gave.
    for (int round = 0; round < 3; ++round) screen->idleRound([this] { plugin->dispatch(effEditIdle); });
    EXPECT_EQ(child(), unscaled);
}

}  // namespace
