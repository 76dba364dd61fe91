// What the editor window shows, read back from the headless platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <string>

#include "resources/bitmap_ids.h"
#include "tests/support/editor_pixels.h"
#include "tests/support/headless_editor.h"
#include "tests/support/reference_text.h"
#include "tests/support/screenshot_png.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_plugin.h"

namespace {

using namespace panel;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kBlue = 0x0000FF;

// Holds the expected look of the window, computed from the library's own bitmaps, against the
// pixels the open editor shows.
class EditorDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        plugin = createPlugin(host);
        ASSERT_TRUE(plugin);
        panelImage = libraryBitmap(AMBIVELL_PANEL_BITMAP);
        body = libraryBitmap(AMBIVELL_FADER_BODY_BITMAP);
        handle = libraryBitmap(AMBIVELL_FADER_HANDLE_BITMAP);
        // The size checks come before any comparison because panelAt() and faderAt() index the
        // pixels without a bounds check; a failed ASSERT here keeps the test body from running.
        ASSERT_EQ(panelImage.width, HeadlessEditor::kWidth);
        ASSERT_EQ(panelImage.height, HeadlessEditor::kHeight);
        ASSERT_EQ(body.width, kFaderRight - kFaderLeft);
        ASSERT_EQ(body.height, kFaderBottom - kFaderTop);
        editor = std::make_unique<HeadlessEditor>(*plugin);
    }

    uint32_t panelAt(int x, int y) const { return panelImage.pixels[static_cast<size_t>(y * panelImage.width + x)]; }

    // The fader as it must look with the handle's top on handleTop: the body
    // opaque, the handle over it with white see-through.
    uint32_t faderAt(int x, int y, int handleTop) const {
        // Window coordinates become handle coordinates: with handleTop 177, row 180 is handle row
        // 3. A handleTop below the whole fader, such as 1000, makes hy negative for each fader row
        // and leaves the bare body.
        const int hx = x - kHandleLeft, hy = y - handleTop;
        if (hx >= 0 && hx < handle.width && hy >= 0 && hy < handle.height) {
            const uint32_t h = handle.pixels[static_cast<size_t>(hy * handle.width + hx)];
            if (h != kWhite) return h;
        }
        return body.pixels[static_cast<size_t>((y - kFaderTop) * body.width + (x - kFaderLeft))];
    }

    void expectFaderWithHandleAt(int handleTop) const {
        int wrong = 0;
        for (int y = kFaderTop; y < kFaderBottom; ++y)
            for (int x = kFaderLeft; x < kFaderRight; ++x)
                if (editor->pixel(x, y) != faderAt(x, y, handleTop)) ++wrong;
        EXPECT_EQ(wrong, 0) << "fader pixels differ from a handle at row " << handleTop;
    }

    // The bright (text) pixels inside the read-out's ring.
    struct TextBox {
        // An empty box is inside out, left beyond right and top beyond bottom, so the first text
        // pixel sets all four edges. The edges mean nothing while count is 0.
        int count = 0, left = 1000, top = 1000, right = -1, bottom = -1;
    };
    TextBox readOutText() const {
        TextBox box;
        // Starting one pixel in and stopping one short keeps the blue ring out of the count, since
        // whatever is not black is taken for text.
        for (int y = kDisplayTop + 1; y < kDisplayBottom - 1; ++y)
            for (int x = kDisplayLeft + 1; x < kDisplayRight - 1; ++x) {
                const uint32_t p = editor->pixel(x, y);
                if (p == kBlack) continue;
                ++box.count;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        return box;
    }

    // How many pixels inside the ring differ from text in white on black,
    // drawn apart from the plug-in (Arial, 11 pixels, centred on the whole
    // read-out), at the best placement within a pixel of the centre.
    int readOutPixelsNotShowing(const std::string& text) const {
        std::string error;
        const TextPicture reference =
            centredText(text, "Arial", 11, kDisplayRight - kDisplayLeft, kDisplayBottom - kDisplayTop, &error);
        EXPECT_TRUE(error.empty()) << error;
        int fewest = INT_MAX;
        // Tries nine placements and keeps the lowest count, since centring an odd remainder may
        // round either way.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int wrong = 0;
                for (int y = kDisplayTop + 1; y < kDisplayBottom - 1; ++y)
                    for (int x = kDisplayLeft + 1; x < kDisplayRight - 1; ++x) {
                        // A dx of 1 reads the reference one column further left, which moves its
                        // text one column right. The loops leave out the ring, so the shifted
                        // coordinates stay within the reference's width and height.
                        const bool ink = reference.at(x - kDisplayLeft - dx, y - kDisplayTop - dy);
                        if (editor->pixel(x, y) != (ink ? kWhite : kBlack)) ++wrong;
                    }
                fewest = std::min(fewest, wrong);
            }
        return fewest;
    }

    // Members go in reverse order: the editor before the plug-in it was built on, and the plug-in
    // before the host it calls.
    RecordingHost host;
    std::unique_ptr<PluginInstance> plugin;
    std::unique_ptr<HeadlessEditor> editor;
    DecodedImage panelImage, body, handle;
};

TEST_F(EditorDrawing, PanelIsBitmap128PixelForPixelAroundTheControls) {
    editor->openShown();
    int wrong = 0;
    for (int y = 0; y < HeadlessEditor::kHeight; ++y)
        for (int x = 0; x < HeadlessEditor::kWidth; ++x)
            if (!inFader(x, y) && !inDisplay(x, y) && editor->pixel(x, y) != panelAt(x, y)) ++wrong;
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(
        writePngFile("editor_at_25_percent.png", editor->shown(), HeadlessEditor::kWidth, HeadlessEditor::kHeight));
}

TEST_F(EditorDrawing, FreshEffectShowsHandleOnRow177WithTheBodyThroughItsWhite) {
    editor->openShown();
    // The handle's top runs from row 85 at value 1 to row 208 at value 0, 123 rows. At the
    // starting 0.25 that is 85 + 0.75 * 123 = 177.25, drawn on row 177.
    expectFaderWithHandleAt(177);
    // The handle's see-through pixels show the body, not white.
    int seeThrough = 0;
    for (int y = 0; y < handle.height; ++y)
        for (int x = 0; x < handle.width; ++x)
            if (handle.pixels[static_cast<size_t>(y * handle.width + x)] == kWhite) {
                ++seeThrough;
                EXPECT_EQ(editor->pixel(kHandleLeft + x, 177 + y), faderAt(kHandleLeft + x, 177 + y, 1000));
            }
    // Without a single white pixel in the handle the loop above would check nothing and still
    // pass.
    EXPECT_GT(seeThrough, 0);
}

TEST_F(EditorDrawing, ReadOutIsABlueRingOnBlackWithCentredWhiteText) {
    editor->openShown();
    for (int x = kDisplayLeft; x < kDisplayRight; ++x) {
        EXPECT_EQ(editor->pixel(x, kDisplayTop), kBlue);
        EXPECT_EQ(editor->pixel(x, kDisplayBottom - 1), kBlue);
    }
    for (int y = kDisplayTop; y < kDisplayBottom; ++y) {
        EXPECT_EQ(editor->pixel(kDisplayLeft, y), kBlue);
        EXPECT_EQ(editor->pixel(kDisplayRight - 1, y), kBlue);
    }
    const TextBox text = readOutText();
    // Must stop here when there is no text, because the margins below would be worked out from the
    // box's starting values.
    ASSERT_GT(text.count, 20) << "no text in the read-out";
    // Centred: equal margins to within a pixel, and the text is white.
    EXPECT_LE(std::abs((text.left - (kDisplayLeft + 1)) - ((kDisplayRight - 2) - text.right)), 1);
    // Both margins are counted from the first and last row inside the ring: 4 rows above and 5
    // below differ by 1 and pass, 4 and 6 do not.
    EXPECT_LE(std::abs((text.top - (kDisplayTop + 1)) - ((kDisplayBottom - 2) - text.bottom)), 1);
    EXPECT_LE(text.bottom - text.top + 1, 9) << "one line of 11-pixel text";
    int white = 0;
    for (int y = text.top; y <= text.bottom; ++y)
        for (int x = text.left; x <= text.right; ++x) {
            const uint32_t p = editor->pixel(x, y);
            const uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
            EXPECT_TRUE(r == g && g == b) << "text pixels are greys of white on black";
            if (p == kWhite) ++white;
        }
    EXPECT_GT(white, 5);
}

TEST_F(EditorDrawing, ProgramThreeMovesTheHandleToRow85AndTheReadOutTo100) {
    editor->openShown();
    // The change shows at the next idle. Row 85 is the top of the handle's travel, the place for a
    // value of 1, which agrees with the 100% read-out.
    plugin->dispatch(effSetProgram, 0, 3);
    editor->idle();
    expectFaderWithHandleAt(85);
    EXPECT_EQ(readOutPixelsNotShowing("100%"), 0);
}

struct ReadOutCase {
    float value;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadOutCase; failures then name the value and text.
void PrintTo(const ReadOutCase& c, std::ostream* os) { *os << c.value << " as " << c.text; }

class ReadOutText : public EditorDrawing, public ::testing::WithParamInterface<ReadOutCase> {};

// The texts of the other cases must not match: the comparison tells texts
// apart.
const ReadOutCase kReadOutCases[] = {
    {0.25f, "25%"}, {0.256f, "26%"}, {0.254f, "25%"}, {0.75f, "75%"}, {1.0f, "100%"}, {0.0f, "0%"},
};

TEST_P(ReadOutText, ShowsThePercentOfTheValueAsTextDrawnApart) {
    // Set before the window opens, so the first drawing must already show the value without an
    // idle.
    plugin->setParameter(0, GetParam().value);
    editor->openShown();
    EXPECT_EQ(readOutPixelsNotShowing(GetParam().text), 0) << "shown as " << GetParam().text;
    for (const ReadOutCase& other : kReadOutCases) {
        // Compared by text, not by value: 0.25 and 0.254 both round to 25% and must look the same.
        if (std::string(other.text) != GetParam().text) {
            EXPECT_GT(readOutPixelsNotShowing(other.text), 0) << "not " << other.text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Values, ReadOutText, ::testing::ValuesIn(kReadOutCases));

TEST_F(EditorDrawing, HostChangesShowOnlyAfterIdleAndRedrawOnlyTheControls) {
    editor->openShown();
    AmbivellHeadlessParent& parent = editor->parent();
    const int presents = parent.presentCount;
    editor->idle();
    EXPECT_EQ(parent.presentCount, presents) << "nothing changed, nothing shown";

    plugin->setParameter(0, 1.0f);
    expectFaderWithHandleAt(177);
    EXPECT_EQ(parent.presentCount, presents);
    editor->idle();
    expectFaderWithHandleAt(85);
    EXPECT_EQ(parent.presentCount, presents + 1);
    // Left, top, right and bottom of one rectangle around both controls; one present carries the
    // fader and the read-out together.
    const int changed[4] = {kDisplayLeft, kFaderTop, kDisplayRight, kDisplayBottom};
    EXPECT_TRUE(std::equal(changed, changed + 4, parent.lastPresent));
}

TEST_F(EditorDrawing, ValuesBeyondTheRangeKeepTheHandleOnTheFader) {
    editor->openShown();
    plugin->setParameter(0, 7.5f);
    editor->idle();
    // 7.5 shows as 1 does and -3 as 0 does: rows 85 and 208, the two ends of the travel.
    expectFaderWithHandleAt(85);
    plugin->setParameter(0, -3.0f);
    editor->idle();
    expectFaderWithHandleAt(208);
}

}  // namespace
