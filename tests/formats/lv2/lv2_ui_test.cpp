// The LV2 UI as a host runs it: lilv finds the UI and its library, the
// descriptor is instantiated inside a real X11 window of the test's own with
// the host features (parent, resize, touch, idle), and a real pointer drives
// it (XTest). A drag must reach the write function inside a touch gesture,
// port events must move the fader and the read-out, and the window must show
// exactly what the VST 2.4 library's editor shows at the same value.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstring>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/editor_pixels.h"
#include "tests/formats/lv2/lilv_bundle.h"
#include "formats/lv2/lv2_ports.h"
#include "tests/support/press_gesture.h"
#include "tests/support/platform/real_screen.h"
#include "tests/support/shared_screen_test.h"
#include "tests/support/strict_gesture.h"
#include "tests/support/test_plugin.h"
#include "tests/support/vst_editor_shown.h"

// Last: Xlib defines names such as None as macros.
#include <X11/Xlib.h>

namespace {

using namespace ambivell_lv2;

constexpr int kWidth = 237, kHeight = 305;

// The value a pointer on this panel row stands for.
float rowValue(int row) {
    const float v = 1.0f - static_cast<float>(row - 90) / 123.0f;
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

// What the UI told the host, in order.
struct HostCall {
    enum Kind { kWrite, kTouchBegin, kTouchEnd } kind;
    uint32_t port;
    float value;
};

// The UI library, found and opened as a host finds and opens it.
class UiLibrary {
public:
    UiLibrary() {
        LilvBundle bundle;
        if (!bundle.plugin()) return;
        LilvUIs* uis = lilv_plugin_get_uis(bundle.plugin());
        LILV_FOREACH(uis, i, uis) {
            const LilvUI* ui = lilv_uis_get(uis, i);
            if (std::strcmp(lilv_node_as_uri(lilv_ui_get_uri(ui)), AMBIVELL_LV2_UI_URI) == 0)
                path = pathOf(lilv_ui_get_binary_uri(ui));
        }
        lilv_uis_free(uis);
        handle = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        auto entry = handle ? reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(handle, "lv2ui_descriptor")) : nullptr;
        descriptor = entry ? entry(0) : nullptr;
    }
    ~UiLibrary() {
        if (handle) dlclose(handle);
    }
    std::string path;
    void* handle = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
};

class Ui : public SharedScreenTest {
protected:
    static UiLibrary& library() {
        static UiLibrary opened;
        return opened;
    }

    void SetUp() override {
        SharedScreenTest::SetUp();
        if (!screen) return;
        ASSERT_TRUE(library().descriptor) << "no UI library found through lilv: " << library().path;
        ASSERT_STREQ(library().descriptor->URI, AMBIVELL_LV2_UI_URI);
    }

    void TearDown() override {
        cleanup();
        if (screen) screen->resizeParent(300, 360);
    }

    // The host's URID map: each URI numbered in the order it is first seen.
    static LV2_URID mapUri(LV2_URID_Map_Handle self, const char* uri) {
        std::vector<std::string>& known = static_cast<Ui*>(self)->uris;
        for (size_t i = 0; i < known.size(); ++i)
            if (known[i] == uri) return static_cast<LV2_URID>(i + 1);
        known.push_back(uri);
        return static_cast<LV2_URID>(known.size());
    }
    LV2_URID urid(const char* uri) { return mapUri(this, uri); }

    // The options a host passes, ui:scaleFactor among others, as the value
    // and type given.
    void offerScale(const void* value, uint32_t size, const char* type = LV2_ATOM__Float,
                    LV2_Options_Context context = LV2_OPTIONS_INSTANCE) {
        static const float updateRate = 30.0f;
        options = {
            {LV2_OPTIONS_INSTANCE, 0, urid(LV2_UI__updateRate), sizeof updateRate, urid(LV2_ATOM__Float), &updateRate},
            {context, 0, urid(LV2_UI__scaleFactor), size, urid(type), value},
            {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
        };
    }

    // The host's features; the parent is the screen's window unless given.
    LV2UI_Handle instantiate(bool withParent = true, bool withTouch = true, void* parent = nullptr) {
        resizeFeature = LV2UI_Resize{this, [](LV2UI_Feature_Handle self, int width, int height) {
                                         static_cast<Ui*>(self)->resized = {width, height};
                                         return 0;
                                     }};
        touchFeature = LV2UI_Touch{
            this, [](LV2UI_Feature_Handle self, uint32_t port, bool grabbed) {
                static_cast<Ui*>(self)->record({grabbed ? HostCall::kTouchBegin : HostCall::kTouchEnd, port, 0.0f});
            }};
        parentFeature = LV2_Feature{LV2_UI__parent, parent ? parent : screen->parentWindow()};
        LV2_Feature resizeEntry{LV2_UI__resize, &resizeFeature};
        LV2_Feature touchEntry{LV2_UI__touch, &touchFeature};
        LV2_Feature idleEntry{LV2_UI__idleInterface, nullptr};
        LV2_Feature mapEntry{LV2_URID__map, &uridMap};
        LV2_Feature optionsEntry{LV2_OPTIONS__options, options.data()};
        std::vector<const LV2_Feature*> features = {&resizeEntry, &idleEntry};
        if (withParent) features.push_back(&parentFeature);
        if (withTouch) features.push_back(&touchEntry);
        if (offerMap) features.push_back(&mapEntry);
        if (!options.empty()) features.push_back(&optionsEntry);
        features.push_back(nullptr);
        widget = nullptr;
        handle = library().descriptor->instantiate(library().descriptor, AMBIVELL_LV2_URI, "", write, this, &widget,
                                                   features.data());
        if (handle) {
            auto* idleInterface =
                static_cast<const LV2UI_Idle_Interface*>(library().descriptor->extension_data(LV2_UI__idleInterface));
            EXPECT_TRUE(idleInterface && idleInterface->idle);
            idleFunction = idleInterface ? idleInterface->idle : nullptr;
        }
        return handle;
    }

    void cleanup() {
        if (handle) library().descriptor->cleanup(handle);
        handle = nullptr;
    }

    void idle() {
        screen->idleRound([this] {
            if (idleFunction) {
                EXPECT_EQ(idleFunction(handle), 0);
            }
        });
    }

    void portEvent(float value) { library().descriptor->port_event(handle, kGain, sizeof value, 0, &value); }

    static void write(LV2UI_Controller self, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
        Ui* test = static_cast<Ui*>(self);
        EXPECT_EQ(size, sizeof(float));
        EXPECT_EQ(format, 0u);
        float value = 0.0f;
        if (size == sizeof value) std::memcpy(&value, buffer, sizeof value);
        test->record({HostCall::kWrite, port, value});
    }

    void record(const HostCall& call) { calls.push_back(call); }

    // A left press at (x, y) taken by the pointer along the given rows, let
    // go after the last, with the host's idle after each: the editor drags
    // by events.
    void drag(int x, int y, const std::vector<int>& rows) {
        std::vector<std::function<void()>> moves;
        for (int row : rows) moves.push_back(moveStep(*screen, x, row));
        pressStepAndRelease(*screen, x, y, moves, [this] { idle(); });
    }

    std::vector<uint32_t> shown(const std::string& screenshot) {
        idle();
        idle();
        std::vector<uint32_t> pixels = screen->capture(kWidth, kHeight);
        EXPECT_TRUE(writePngFile(programDirectory() + screenshot, pixels, kWidth, kHeight));
        return pixels;
    }

    // What the VST 2.4 library's editor shows in the same window at value.
    std::vector<uint32_t> vstEditorShown(float value) { return ::vstEditorShown(*screen, value, kWidth, kHeight); }

    // The rows of the fader column where the handle shows, from the bitmaps.
    static int handleRowShown(const std::vector<uint32_t>& pixels) {
        const DecodedImage body = libraryBitmap(129), handleBitmap = libraryBitmap(130);
        for (int top = panel::kFaderTop; top + handleBitmap.height <= panel::kFaderBottom; ++top) {
            bool match = true;
            for (int y = 0; y < handleBitmap.height && match; ++y)
                for (int x = 0; x < handleBitmap.width && match; ++x) {
                    const uint32_t h = handleBitmap.pixels[static_cast<size_t>(y * handleBitmap.width + x)];
                    const int sx = panel::kHandleLeft + x, sy = top + y;
                    const uint32_t expected =
                        h != 0xFFFFFF ? h
                                      : body.pixels[static_cast<size_t>((sy - panel::kFaderTop) * body.width +
                                                                        (sx - panel::kFaderLeft))];
                    match = pixels[static_cast<size_t>(sy * kWidth + sx)] == expected;
                }
            if (match) return top;
        }
        return -1;
    }

    int childWindows() { return screen->childWindows(); }

    LV2UI_Handle handle = nullptr;
    LV2UI_Widget widget = nullptr;
    int (*idleFunction)(LV2UI_Handle) = nullptr;
    LV2UI_Resize resizeFeature{};
    LV2UI_Touch touchFeature{};
    LV2_Feature parentFeature{};
    std::pair<int, int> resized{0, 0};
    std::vector<HostCall> calls;
    std::vector<std::string> uris;
    LV2_URID_Map uridMap{this, mapUri};
    bool offerMap = true;
    std::vector<LV2_Options_Option> options;
};

TEST_F(Ui, OpensAsTheOneWindowInsideTheHostsWindowAndReportsItsSize) {
    EXPECT_EQ(childWindows(), 0);
    ASSERT_TRUE(instantiate());
    EXPECT_EQ(childWindows(), 1);
    EXPECT_EQ(resized, std::make_pair(kWidth, kHeight));

    // The widget is that window, 237 x 305, a child of the host's.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(
        XQueryTree(display, reinterpret_cast<uintptr_t>(screen->parentWindow()), &root, &up, &children, &count));
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(children[0], reinterpret_cast<uintptr_t>(widget));
    XFree(children);
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display, reinterpret_cast<uintptr_t>(widget), &attributes));
    EXPECT_EQ(attributes.width, kWidth);
    EXPECT_EQ(attributes.height, kHeight);
    XCloseDisplay(display);

    cleanup();
    EXPECT_EQ(childWindows(), 0) << "the window is gone with the UI";
}

// Two hosts' windows, each with a UI inside, and a second UI in the first
// window: every widget is the new window in the parent it was given.
TEST_F(Ui, EveryUiOfAProcessIsTheWindowInsideItsOwnParent) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    const Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, 0, 0, 0);
    XSync(display, False);
    const auto parentOf = [display](LV2UI_Widget child) {
        Window root = 0, up = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, reinterpret_cast<uintptr_t>(child), &root, &up, &children, &count)) return Window{0};
        if (children) XFree(children);
        return up;
    };
    const Window hostWindow = reinterpret_cast<uintptr_t>(screen->parentWindow());

    struct Opened {
        LV2UI_Handle handle;
        LV2UI_Widget widget;
    };
    std::vector<Opened> opened;
    for (Window parent : {hostWindow, other, hostWindow}) {
        ASSERT_TRUE(instantiate(true, true, reinterpret_cast<void*>(parent)));
        opened.push_back({handle, widget});
        handle = nullptr;
        EXPECT_EQ(parentOf(widget), parent);
        for (size_t k = 0; k + 1 < opened.size(); ++k) EXPECT_NE(opened[k].widget, widget);
    }
    for (const Opened& ui : opened) library().descriptor->cleanup(ui.handle);
    EXPECT_EQ(childWindows(), 0);
    XDestroyWindow(display, other);
    XCloseDisplay(display);
}

TEST_F(Ui, ShowsWhatTheVstEditorShowsAtEveryValueTheHostSends) {
    // The handle's top row at each value: 85 at the top, 123 rows of travel.
    const struct {
        float value;
        int row;
    } cases[] = {{0.25f, 177}, {0.6f, 134}, {1.0f, 85}, {0.0f, 208}};
    for (const auto& [value, row] : cases) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(instantiate());
        portEvent(value);
        const std::vector<uint32_t> lv2 = shown("lv2-ui-at-" + std::to_string(static_cast<int>(value * 100)) + ".png");
        EXPECT_EQ(handleRowShown(lv2), row);
        cleanup();
        const std::vector<uint32_t> vst = vstEditorShown(value);
        ASSERT_EQ(vst.size(), lv2.size());
        size_t different = 0;
        for (size_t i = 0; i < lv2.size(); ++i) different += lv2[i] != vst[i];
        EXPECT_EQ(different, 0u) << "pixels differ from the VST 2.4 editor's";
    }
    EXPECT_TRUE(calls.empty()) << "values from the host went back to it";
}

TEST_F(Ui, ADragWritesTheGainPortInsideATouchGesture) {
    ASSERT_TRUE(instantiate());
    portEvent(0.25f);
    idle();
    // From the handle (rows 177 to 188 at 0.25) up past the fader's top.
    drag(180, 183, {140, 60});
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().kind, HostCall::kTouchBegin);
    EXPECT_EQ(calls.back().kind, HostCall::kTouchEnd);
    for (size_t i = 1; i + 1 < calls.size(); ++i) EXPECT_EQ(calls[i].kind, HostCall::kWrite) << i;
    for (const HostCall& call : calls) EXPECT_EQ(call.port, kGain);
    EXPECT_EQ(calls[calls.size() - 2].value, 1.0f);
    const std::vector<uint32_t> pixels = shown("lv2-ui-dragged-to-top.png");
    EXPECT_EQ(handleRowShown(pixels), 85);

    // A host that offers no touch gets the writes alone.
    cleanup();
    calls.clear();
    ASSERT_TRUE(instantiate(true, false));
    portEvent(1.0f);
    idle();
    drag(180, 150, {190, 230});
    ASSERT_FALSE(calls.empty());
    for (const HostCall& call : calls) EXPECT_EQ(call.kind, HostCall::kWrite);
    EXPECT_EQ(calls.back().value, 0.0f);
}

// A strict host, on one thread: it presses on the handle, calls idle, moves
// in steps calling it each time, lets go and calls it. No call waits for the
// button, each step shows the handle where the VST 2.4 editor has it, and
// the host hears touch, every value in order, release of the touch.
TEST_F(Ui, AStrictHostOnOneThreadIsNeverHeldByADrag) {
    // The last one below the host's window: the drag keeps the pointer.
    const std::vector<int> rows = {183, 160, 110, 60, 400};
    ASSERT_TRUE(instantiate());
    portEvent(0.25f);
    idle();
    StrictGesture drag(*screen, [this] { EXPECT_EQ(idleFunction(handle), 0); });
    const auto written = [this](int row) {
        return [this, row] { return !calls.empty() && calls.back().value == rowValue(row); };
    };
    for (size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(rows[k]);
        if (k == 0)
            drag.press(180, rows[k], written(rows[k]));
        else
            drag.moveTo(180, rows[k], written(rows[k]));
        ASSERT_TRUE(drag.neverWaitedForTheButton()) << "a call returned only after the release: " << drag.summary();
        ASSERT_FALSE(calls.empty());
        ASSERT_EQ(calls.back().value, rowValue(rows[k]));
        const long top = 85 + static_cast<long>((1.0f - rowValue(rows[k])) * 123.0f);
        EXPECT_EQ(handleRowShown(screen->capture(kWidth, kHeight)), top);
    }
    drag.release([this] { return !calls.empty() && calls.back().kind == HostCall::kTouchEnd; });
    std::printf("LV2 idle calls: %s\n", drag.summary().c_str());
    RecordProperty("longest_call_ms", std::to_string(drag.longestMilliseconds()));

    ASSERT_EQ(calls.size(), rows.size() + 2);
    EXPECT_EQ(calls.front().kind, HostCall::kTouchBegin);
    for (size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(calls[k + 1].kind, HostCall::kWrite) << k;
        EXPECT_EQ(calls[k + 1].value, rowValue(rows[k])) << k;
    }
    EXPECT_EQ(calls.back().kind, HostCall::kTouchEnd);
    for (const HostCall& call : calls) EXPECT_EQ(call.port, kGain);
}

TEST_F(Ui, WithoutAWindowToLiveInItFailsCleanly) {
    EXPECT_EQ(instantiate(false), nullptr);
    EXPECT_EQ(instantiate(true, true, reinterpret_cast<void*>(static_cast<uintptr_t>(0x3FFFFF0))), nullptr);
    EXPECT_EQ(childWindows(), 0);
    EXPECT_TRUE(calls.empty());
    // And a real window afterwards works.
    ASSERT_TRUE(instantiate());
    portEvent(1.0f);
    EXPECT_EQ(handleRowShown(shown("lv2-ui-after-refusal.png")), 85);
}

TEST_F(Ui, AHostDestroyingItsWindowFirstDoesNotCrashIt) {
    ASSERT_TRUE(instantiate());
    idle();
    screen->replaceParent();
    portEvent(1.0f);  // something to draw into the vanished window
    idle();
    cleanup();
    EXPECT_EQ(childWindows(), 0);
    ASSERT_TRUE(instantiate());
    portEvent(0.6f);
    EXPECT_EQ(handleRowShown(shown("lv2-ui-after-parent-destroyed.png")), 134);
}

// The host's ui:scaleFactor sets the editor's scale: the widget is made at
// the scaled size, reported through ui:resize, and shows what the VST 2.4
// editor shows at that scale.
TEST_F(Ui, OpensAtTheHostsScaleFactor) {
    screen->resizeParent(640, 800);
    const struct {
        float scale;
        int width, height;
    } cases[] = {{1.0f, 237, 305}, {1.5f, 356, 458}, {2.0f, 474, 610}};
    for (const auto& [scale, width, height] : cases) {
        SCOPED_TRACE(scale);
        const std::vector<uint32_t> vst = ::vstEditorShown(*screen, 0.25f, width, height, scale);
        offerScale(&scale, sizeof scale);
        ASSERT_TRUE(instantiate());
        EXPECT_EQ(resized, std::make_pair(width, height));
        int shownWidth = 0, shownHeight = 0;
        ASSERT_TRUE(screen->childSize(&shownWidth, &shownHeight));
        EXPECT_EQ(std::make_pair(shownWidth, shownHeight), std::make_pair(width, height)) << "the window's real size";
        Display* display = XOpenDisplay(nullptr);
        ASSERT_TRUE(display);
        XWindowAttributes attributes{};
        ASSERT_TRUE(XGetWindowAttributes(display, reinterpret_cast<uintptr_t>(widget), &attributes));
        EXPECT_EQ(std::make_pair(attributes.width, attributes.height), std::make_pair(width, height)) << "the widget";
        XCloseDisplay(display);
        portEvent(0.25f);
        idle();
        idle();
        const std::vector<uint32_t> lv2 = screen->capture(width, height);
        EXPECT_TRUE(
            writePngFile(programDirectory() + "lv2-ui-scale-" + std::to_string(static_cast<int>(scale * 100)) + ".png",
                         lv2, width, height));
        ASSERT_EQ(vst.size(), lv2.size());
        size_t different = 0;
        for (size_t i = 0; i < lv2.size(); ++i) different += lv2[i] != vst[i];
        EXPECT_EQ(different, 0u) << "pixels differ from the VST 2.4 editor's at this scale";
        cleanup();
    }
}

// A scale the UI cannot read as the host's, or a bad one, leaves the
// editor at the size it has with no scale from the host (the desktop's).
TEST_F(Ui, IgnoresBadOrUnreadableScaleFactors) {
    ASSERT_TRUE(instantiate());
    const std::pair<int, int> desktop = resized;
    cleanup();

    const float good = 1.5f;
    const double asDouble = 1.5;
    const float bad[] = {
        0.0f, -1.0f, 0.5f, 4.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"0", [&] { offerScale(&bad[0], sizeof(float)); }},
        {"-1", [&] { offerScale(&bad[1], sizeof(float)); }},
        {"0.5", [&] { offerScale(&bad[2], sizeof(float)); }},
        {"4.5", [&] { offerScale(&bad[3], sizeof(float)); }},
        {"NaN", [&] { offerScale(&bad[4], sizeof(float)); }},
        {"infinity", [&] { offerScale(&bad[5], sizeof(float)); }},
        {"a double", [&] { offerScale(&asDouble, sizeof asDouble, LV2_ATOM__Double); }},
        {"a float of the wrong size", [&] { offerScale(&asDouble, sizeof asDouble); }},
        {"of a port", [&] { offerScale(&good, sizeof good, LV2_ATOM__Float, LV2_OPTIONS_PORT); }},
        {"without the URID map",
         [&] {
             offerScale(&good, sizeof good);
             offerMap = false;
         }},
    };
    for (const auto& [name, offer] : cases) {
        SCOPED_TRACE(name);
        offerMap = true;
        offer();
        ASSERT_TRUE(instantiate());
        EXPECT_EQ(resized, desktop);
        int shownWidth = 0, shownHeight = 0;
        ASSERT_TRUE(screen->childSize(&shownWidth, &shownHeight));
        EXPECT_EQ(std::make_pair(shownWidth, shownHeight), desktop);
        cleanup();
        options.clear();
    }
}

// A host that passes no scale factor gets the desktop's (Xft.dpi 144: 1.5);
// the host's beats it.
TEST_F(Ui, WithoutTheHostsScaleFactorTheDesktopsAndTheHostsBeatsIt) {
    std::string why;
    ASSERT_TRUE(useOwnDesktop(&why)) << why;
    ASSERT_TRUE(screen->setDesktopDpi(144));
    ASSERT_TRUE(instantiate());
    EXPECT_EQ(resized, std::make_pair(356, 458));
    int width = 0, height = 0;
    ASSERT_TRUE(screen->childSize(&width, &height));
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(356, 458));
    cleanup();
    const float scale = 2.0f;
    offerScale(&scale, sizeof scale);
    ASSERT_TRUE(instantiate());
    EXPECT_EQ(resized, std::make_pair(474, 610));
}

}  // namespace
