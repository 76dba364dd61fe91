// What the editor window shows at a scale, read back from the headless
// platform: the art drawn afresh at that scale by the editor's own drawing
// code, the fader's bitmaps on the physical places of their 1x ones, the
// read-out's ring and text drawn at the scale, and never a 1x picture made
// larger.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor_pixels.h"
#include "editor_scale_request.h"
#include "headless_editor.h"
#include "recording_host.h"
#include "scaled_art.h"
#include "screenshot_png.h"
#include "test_plugin.h"

namespace {

using namespace panel;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kBlue = 0x0000FF;

struct Box {
    int left, top, right, bottom;
    bool holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

Box physicalBox(int left, int top, int right, int bottom, double s) {
    return Box{scaledLength(left, s), scaledLength(top, s), scaledLength(right, s), scaledLength(bottom, s)};
}

uint32_t at(const ScaledPicture& picture, int x, int y) {
    return picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)];
}

// The read-out's text as found inside its ring: how many pixels are not
// black, the box around them, and pixels that are no grey of white on black.
struct TextFound {
    int pixels = 0;
    int notGrey = 0;
    Box box{INT32_MAX, INT32_MAX, -1, -1};
};

TextFound textIn(const std::vector<uint32_t>& shown, int width, const Box& inside) {
    TextFound found;
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x) {
            const uint32_t p = shown[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            if (p == kBlack) continue;
            ++found.pixels;
            if ((p >> 16) != ((p >> 8) & 0xFF) || ((p >> 8) & 0xFF) != (p & 0xFF)) ++found.notGrey;
            found.box.left = std::min(found.box.left, x);
            found.box.top = std::min(found.box.top, y);
            found.box.right = std::max(found.box.right, x + 1);
            found.box.bottom = std::max(found.box.bottom, y + 1);
        }
    return found;
}

std::vector<uint32_t> shownAt(double scale, float value) {
    PluginHost host;
    auto plugin = createPlugin(host);
    plugin->setParameter(0, value);
    if (scale != 1.0) {
        EXPECT_EQ(plugin->dispatch(effVendorSpecific, kEditorScaleVendor, kEditorScaleRequest, nullptr,
                                   static_cast<float>(scale)),
                  1);
    }
    HeadlessEditor editor(*plugin);
    editor.openShown();
    return editor.shown();
}

// The 1x picture made larger by repeating pixels, as a stretching system
// would show it.
std::vector<uint32_t> upscaled(const std::vector<uint32_t>& unscaled, double s, int width, int height) {
    std::vector<uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int ux = std::min(HeadlessEditor::kWidth - 1, static_cast<int>(x / s));
            const int uy = std::min(HeadlessEditor::kHeight - 1, static_cast<int>(y / s));
            out[static_cast<size_t>(y * width + x)] = unscaled[static_cast<size_t>(uy * HeadlessEditor::kWidth + ux)];
        }
    return out;
}

struct Shown {
    double scale;
    float value;
    int handleTop;  // the handle's top row at 1x for that value
};

class EditorScaleDrawing : public ::testing::TestWithParam<Shown> {};

TEST_P(EditorScaleDrawing, ShowsTheArtDrawnAtTheScaleWithTheFaderAndReadOutInPlace) {
    const Shown& c = GetParam();
    const double s = c.scale;
    const int width = scaledLength(HeadlessEditor::kWidth, s), height = scaledLength(HeadlessEditor::kHeight, s);
    const std::vector<uint32_t> shown = shownAt(s, c.value);
    ASSERT_EQ(shown.size(), static_cast<size_t>(width) * static_cast<size_t>(height));
    EXPECT_TRUE(writePngFile("editor_at_" + std::to_string(static_cast<int>(s * 100)) + ".png", shown, width, height));

    const ScaledPicture panelArt = drawPanelAt(s), body = drawFaderBodyAt(s, kFaderLeft, kFaderTop),
                        handle = drawFaderHandleAt(s, kHandleLeft);
    ASSERT_EQ(panelArt.width, width);
    ASSERT_EQ(panelArt.height, height);
    const Box fader = physicalBox(kFaderLeft, kFaderTop, kFaderRight, kFaderBottom, s);
    const Box handleBox = physicalBox(kHandleLeft, c.handleTop, kFaderRight, c.handleTop + 12, s);
    const Box display = physicalBox(kDisplayLeft, kDisplayTop, kDisplayRight, kDisplayBottom, s);
    // Drawn for their places, the body fills the fader's and the handle is as wide as its place.
    EXPECT_EQ(body.width, fader.right - fader.left);
    EXPECT_EQ(body.height, fader.bottom - fader.top);
    EXPECT_EQ(handle.width, handleBox.right - handleBox.left);
    const int ring = std::max(1, static_cast<int>(s + 0.5));
    const Box inside{display.left + ring, display.top + ring, display.right - ring, display.bottom - ring};

    int panelWrong = 0, faderWrong = 0, ringWrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t p = shown[static_cast<size_t>(y * width + x)];
            if (fader.holds(x, y)) {
                uint32_t want = at(panelArt, x, y);
                const int bx = x - fader.left, by = y - fader.top;
                if (bx < body.width && by < body.height) want = at(body, bx, by);
                const int hx = x - handleBox.left, hy = y - handleBox.top;
                if (handleBox.holds(x, y) && hx < handle.width && hy < handle.height && at(handle, hx, hy) != kWhite)
                    want = at(handle, hx, hy);
                faderWrong += p != want;
            } else if (display.holds(x, y)) {
                if (!inside.holds(x, y)) ringWrong += p != kBlue;
            } else {
                panelWrong += p != at(panelArt, x, y);
            }
        }
    EXPECT_EQ(panelWrong, 0) << "panel pixels differ from the panel drawn at " << s;
    EXPECT_EQ(faderWrong, 0) << "fader pixels differ from the body and handle drawn at " << s;
    EXPECT_EQ(ringWrong, 0) << "the read-out's ring is not " << ring << " blue pixels wide";

    // The text: white on black, one line centred, as tall as at 1x times s.
    const TextFound text = textIn(shown, width, inside);
    const std::vector<uint32_t> unscaled = shownAt(1.0, c.value);
    const TextFound unscaledText =
        textIn(unscaled, HeadlessEditor::kWidth,
               Box{kDisplayLeft + 1, kDisplayTop + 1, kDisplayRight - 1, kDisplayBottom - 1});
    EXPECT_EQ(text.notGrey, 0);
    ASSERT_GT(text.pixels, 0);
    ASSERT_GT(unscaledText.pixels, 0);
    const int tall = text.box.bottom - text.box.top, unscaledTall = unscaledText.box.bottom - unscaledText.box.top;
    EXPECT_NEAR(tall, unscaledTall * s, s + 1) << "text " << tall << " rows high, " << unscaledTall << " at 1x";
    const int wide = text.box.right - text.box.left, unscaledWide = unscaledText.box.right - unscaledText.box.left;
    EXPECT_NEAR(wide, unscaledWide * s, 2 * s + 2) << "text " << wide << " columns wide, " << unscaledWide << " at 1x";
    EXPECT_LE(std::abs((text.box.left - inside.left) - (inside.right - text.box.right)), ring + 1) << "not centred";
    EXPECT_LE(std::abs((text.box.top - inside.top) - (inside.bottom - text.box.bottom)), ring + 2) << "not centred";

    // Not the 1x picture made larger, neither as a whole nor the read-out.
    const std::vector<uint32_t> stretched = upscaled(unscaled, s, width, height);
    EXPECT_FALSE(shown == stretched);
    int readOutSame = 0, readOutPixels = 0;
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x) {
            ++readOutPixels;
            readOutSame += shown[static_cast<size_t>(y * width + x)] == stretched[static_cast<size_t>(y * width + x)];
        }
    EXPECT_LT(readOutSame, readOutPixels) << "the read-out's text is the 1x text made larger";
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorScaleDrawing,
                         ::testing::Values(Shown{1.25, 0.25f, 177}, Shown{1.5, 0.25f, 177}, Shown{1.75, 1.0f, 85},
                                           Shown{2.0, 0.25f, 177}, Shown{2.0, 0.0f, 208}, Shown{2.5, 0.256f, 176},
                                           Shown{3.0, 1.0f, 85}, Shown{4.0, 0.25f, 177}),
                         [](const ::testing::TestParamInfo<Shown>& param) {
                             return "At" + std::to_string(static_cast<int>(param.param.scale * 100)) + "Value" +
                                    std::to_string(static_cast<int>(param.param.value * 1000));
                         });

// A drag that moves the handle leaves the fader as it would be drawn afresh
// with the handle in its new place: nothing of the old handle stays.
TEST(EditorScaleDrawingAfterInput, TheHandleMovesCleanly) {
    const double s = 1.5;
    RecordingHost host;
    auto plugin = createPlugin(host);
    ASSERT_EQ(plugin->dispatch(effVendorSpecific, kEditorScaleVendor, kEditorScaleRequest, nullptr, 1.5f), 1);
    HeadlessEditor editor(*plugin);
    editor.openShown();
    editor.click(scaledLength(180, s), scaledLength(90, s), 1);
    editor.idle();
    ASSERT_EQ(plugin->getParameter(0), 1.0f);
    EXPECT_TRUE(editor.shown() == shownAt(s, 1.0f));
}

}  // namespace
