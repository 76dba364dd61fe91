/*
 * Takes a picture of the VST 2.4 editor and holds another editor's picture against it. The first
 * function opens, idles, captures and closes an effect of its own; the second polls the screen
 * until it matches or the rounds run out.
 */
#include "tests/support/vst_editor_shown.h"

#include <gtest/gtest.h>

#include "framework/editor_scale_request.h"
#include "tests/support/test_plugin.h"

std::vector<uint32_t> vstEditorShown(RealScreen& screen, float value, int width, int height, double scale) {
    PluginHost host;
    auto vst = createPlugin(host);
    if (!vst) return {};
    vst->setParameter(0, value);
    // Zero means no scale is sent. Otherwise it goes out before the editor opens, so the window is
    // opened with it already known.
    if (scale != 0) {
        EXPECT_EQ(vst->dispatch(effVendorSpecific, kEditorScaleVendor, kEditorScaleRequest, nullptr,
                                static_cast<float>(scale)),
                  1);
    }
    EXPECT_EQ(vst->dispatch(effEditOpen, 0, 0, screen.parentWindow()), 1);
    for (int round = 0; round < 2; ++round) screen.idleRound([&] { vst->dispatch(effEditIdle); });
    std::vector<uint32_t> shown = screen.capture(width, height);
    vst->dispatch(effEditClose);
    return shown;
}

void expectShowsVstEditor(RealScreen& screen, const std::vector<uint32_t>& expected, int width, int height, int rounds,
                          const std::function<void()>& idle) {
    std::vector<uint32_t> shown;
    for (int round = 0; round < rounds; ++round) {
        shown = screen.capture(width, height);
        if (shown == expected) break;
        idle();
    }
    // Sizes must agree before the loop indexes both; a missing library's empty picture fails here
    // against a real capture.
    ASSERT_EQ(shown.size(), expected.size());
    size_t different = 0;
    // Counted, so a mismatch gives one failure with a total instead of one per pixel.
    for (size_t i = 0; i < shown.size(); ++i) different += shown[i] != expected[i];
    EXPECT_EQ(different, 0u) << "pixels differ from the VST 2.4 editor's";
}
