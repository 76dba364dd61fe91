// The editor's scale as a host sets it (the vendor-specific request) and as
// the system reports it (the headless parent's DPI), through the exported
// entry: the rectangle reported, the window's real size, and the size
// requests sent to the host when the scale changes while the window is open.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/editor_scale_request.h"
#include "tests/support/headless_editor.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_plugin.h"

namespace {

struct Size {
    int width;
    int height;
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

std::ostream& operator<<(std::ostream& out, const Size& s) { return out << s.width << "x" << s.height; }

VstIntPtr setScale(const PluginInstance& plugin, float scale) {
    return plugin.dispatch(effVendorSpecific, kEditorScaleVendor, kEditorScaleRequest, nullptr, scale);
}

Size reportedSize(const PluginInstance& plugin) {
    ERect* rect = nullptr;
    EXPECT_EQ(plugin.dispatch(effEditGetRect, 0, 0, &rect), 1);
    if (!rect) return Size{-1, -1};
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->top, 0);
    return Size{rect->right - rect->left, rect->bottom - rect->top};
}

Size windowSize(HeadlessEditor& editor) { return Size{editor.parent().width, editor.parent().height}; }

// The window sizes the editor asked the host for, in order.
std::vector<Size> sizeRequests(const RecordingHost& host) {
    std::vector<Size> sizes;
    for (const RecordingHost::Call& call : host.calls)
        if (call.opcode == audioMasterSizeWindow) sizes.push_back(Size{call.index, static_cast<int>(call.value)});
    return sizes;
}

struct ScaleCase {
    float scale;
    Size size;
};

const ScaleCase kScales[] = {
    {1.0f, {237, 305}},  {1.25f, {296, 381}}, {1.5f, {356, 458}}, {1.75f, {415, 534}}, {2.0f, {474, 610}},
    {2.25f, {533, 686}}, {2.5f, {593, 763}},  {3.0f, {711, 915}}, {4.0f, {948, 1220}},
};

TEST(EditorScale, TheEditorSaysItTakesTheHostsScale) {
    PluginHost host;
    auto plugin = createPlugin(host);
    char text[] = "supportsViewDpiScaling";
    EXPECT_EQ(plugin->dispatch(effCanDo, 0, 0, text), 1);
    char other[] = "supportsViewDpiScalingToo";
    EXPECT_EQ(plugin->dispatch(effCanDo, 0, 0, other), 0);
    EXPECT_EQ(plugin->dispatch(effCanDo, 0, 0, nullptr), 0);
}

TEST(EditorScale, EveryScaleReportsItsRectangleBeforeAndWhileOpen) {
    for (const ScaleCase& c : kScales) {
        SCOPED_TRACE(c.scale);
        RecordingHost host;
        auto plugin = createPlugin(host);
        EXPECT_EQ(setScale(*plugin, c.scale), 1);
        EXPECT_EQ(reportedSize(*plugin), c.size);
        HeadlessEditor editor(*plugin);
        ASSERT_EQ(editor.open(), 1);
        EXPECT_EQ(windowSize(editor), c.size);
        EXPECT_EQ(reportedSize(*plugin), c.size);
        // The host read the size before opening: nothing more to say.
        EXPECT_TRUE(sizeRequests(host).empty());
    }
}

TEST(EditorScale, BadScalesAreRefusedAndChangeNothing) {
    const float bad[] = {0.0f,
                         -1.0f,
                         -2.0f,
                         0.5f,
                         0.999f,
                         4.01f,
                         5.0f,
                         std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::max()};
    RecordingHost host;
    auto plugin = createPlugin(host);
    for (float scale : bad) EXPECT_EQ(setScale(*plugin, scale), 0) << scale;
    EXPECT_EQ(reportedSize(*plugin), (Size{237, 305}));

    ASSERT_EQ(setScale(*plugin, 1.5f), 1);
    HeadlessEditor editor(*plugin);
    ASSERT_EQ(editor.open(), 1);
    const int windowsMade = editor.parent().windowsMade;
    host.calls.clear();
    for (float scale : bad) EXPECT_EQ(setScale(*plugin, scale), 0) << scale;
    EXPECT_TRUE(sizeRequests(host).empty());
    EXPECT_EQ(editor.parent().windowsMade, windowsMade);
    EXPECT_EQ(windowSize(editor), (Size{356, 458}));
    EXPECT_EQ(reportedSize(*plugin), (Size{356, 458}));
    // The other vendor-specific requests are not the scale.
    EXPECT_EQ(plugin->dispatch(effVendorSpecific, kEditorScaleVendor, kEditorScaleRequest + 1, nullptr, 2.0f), 0);
    EXPECT_EQ(reportedSize(*plugin), (Size{356, 458}));
}

TEST(EditorScale, AChangeWhileOpenAsksTheHostThenRebuildsTheWindowInTheSameParent) {
    RecordingHost host;
    auto plugin = createPlugin(host);
    EXPECT_EQ(reportedSize(*plugin), (Size{237, 305}));
    HeadlessEditor editor(*plugin);
    editor.openShown();
    host.calls.clear();

    const ScaleCase steps[] = {{2.0f, {474, 610}}, {1.5f, {356, 458}}, {1.0f, {237, 305}}};
    std::vector<Size> expected;
    for (const ScaleCase& c : steps) {
        SCOPED_TRACE(c.scale);
        const int made = editor.parent().windowsMade;
        EXPECT_EQ(setScale(*plugin, c.scale), 1);
        expected.push_back(c.size);
        EXPECT_EQ(sizeRequests(host), expected);
        EXPECT_EQ(editor.parent().windowsMade, made + 1);
        EXPECT_EQ(editor.parent().windowsOpen, 1);
        EXPECT_EQ(windowSize(editor), c.size);
        EXPECT_EQ(reportedSize(*plugin), c.size);
        editor.idle();
    }
    // The same scale again: no new window, nothing asked.
    const int made = editor.parent().windowsMade;
    EXPECT_EQ(setScale(*plugin, 1.0f), 1);
    EXPECT_EQ(editor.parent().windowsMade, made);
    EXPECT_EQ(sizeRequests(host).size(), 3u);

    // The parameter still reaches the rebuilt window's controls.
    plugin->setParameter(0, 0.6f);
    editor.idle();
    EXPECT_EQ(editor.parent().windowsOpen, 1);
}

TEST(EditorScale, TheSystemScaleComesFromTheParentAtOpenAndIsFollowedWhileOpen) {
    RecordingHost host;
    auto plugin = createPlugin(host);
    HeadlessEditor editor(*plugin);
    // The desktop says 96 before any window.
    EXPECT_EQ(reportedSize(*plugin), (Size{237, 305}));
    editor.parent().systemDpi = 144;
    host.calls.clear();
    ASSERT_EQ(editor.open(), 1);
    // The host read 237 x 305; the window opened at 1.5.
    EXPECT_EQ(sizeRequests(host), (std::vector<Size>{{356, 458}}));
    EXPECT_EQ(windowSize(editor), (Size{356, 458}));
    EXPECT_EQ(reportedSize(*plugin), (Size{356, 458}));

    // Looked at again only once 500 ms of the window's clock have passed.
    editor.idle();
    editor.parent().systemDpi = 192;
    editor.parent().milliseconds += 499;
    editor.idle();
    EXPECT_EQ(windowSize(editor), (Size{356, 458}));
    editor.parent().milliseconds += 1;
    editor.idle();
    EXPECT_EQ(sizeRequests(host), (std::vector<Size>{{356, 458}, {474, 610}}));
    EXPECT_EQ(windowSize(editor), (Size{474, 610}));
    EXPECT_EQ(editor.parent().windowsOpen, 1);
    EXPECT_EQ(reportedSize(*plugin), (Size{474, 610}));

    // Out of range, the system's word is kept within 1 to 4. A rebuilt
    // window starts its period at its first idle.
    editor.idle();
    editor.parent().systemDpi = 48;
    editor.parent().milliseconds += 500;
    editor.idle();
    EXPECT_EQ(windowSize(editor), (Size{237, 305}));
    editor.idle();
    editor.parent().systemDpi = 960;
    editor.parent().milliseconds += 500;
    editor.idle();
    EXPECT_EQ(windowSize(editor), (Size{948, 1220}));

    // The host's word beats the system's from then on.
    EXPECT_EQ(setScale(*plugin, 1.25f), 1);
    EXPECT_EQ(windowSize(editor), (Size{296, 381}));
    editor.parent().systemDpi = 144;
    editor.parent().milliseconds += 5000;
    editor.idle();
    EXPECT_EQ(windowSize(editor), (Size{296, 381}));
    editor.close();
    ASSERT_EQ(editor.open(), 1);
    EXPECT_EQ(windowSize(editor), (Size{296, 381}));
}

// A host that changes the scale from its idle callback, as one may when the
// user drags its window to another screen in the middle of a fader drag.
class RescalingHost : public RecordingHost {
public:
    VstIntPtr callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) override {
        const VstIntPtr answer = RecordingHost::callback(effect, opcode, index, value, ptr, opt);
        if (opcode == audioMasterIdle && rescaleAt > 0 && --rescaleAt == 0)
            effect->dispatcher(effect, effVendorSpecific, kEditorScaleVendor, kEditorScaleRequest, nullptr, 2.0f);
        return answer;
    }
    int rescaleAt = 0;
};

TEST(EditorScale, AChangeInTheMiddleOfADragEndsTheEditAndTheNewWindowDragsAgain) {
    RescalingHost host;
    auto plugin = createPlugin(host);
    HeadlessEditor editor(*plugin);
    editor.openShown();
    host.calls.clear();
    host.rescaleAt = 2;
    editor.press(180, 200, 1, {{180, 150, 1}, {180, 120, 1}, {180, 100, 1}, {180, 90, 1}});
    editor.idle();
    EXPECT_EQ(editor.parent().windowsOpen, 1);
    EXPECT_EQ(windowSize(editor), (Size{474, 610}));
    EXPECT_EQ(sizeRequests(host), (std::vector<Size>{{474, 610}}));
    EXPECT_EQ(host.count(audioMasterBeginEdit), 1);
    EXPECT_EQ(host.count(audioMasterEndEdit), 1);
    ASSERT_FALSE(host.calls.empty());
    EXPECT_GT(plugin->getParameter(0), 0.25f);

    // The new window at 2x: a press on physical row 2 * 90 sets 1 (what
    // was left of the old drag's pointer states forgotten).
    editor.parent().pointerCount = editor.parent().pointersTaken;
    plugin->setParameter(0, 0.25f);
    editor.idle();
    editor.click(360, 180, 1);
    EXPECT_EQ(plugin->getParameter(0), 1.0f);
}

}  // namespace
