// The editor in a real window of the system, opened through the plug-in's
// exported entry in a host window of the test's own: a real pointer and real
// keys drive it, and what the screen shows is read back and compared with
// the plug-in's bitmaps (and, on Linux, with the headless rendering).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "resources/bitmap_ids.h"
#include "toolkit/dib_decoder.h"
#include "framework/editor_scale_request.h"
#include "tests/support/press_gesture.h"
#include "tests/support/platform/real_screen.h"
#include "tests/support/shared_screen_test.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_plugin.h"

#if defined(_WIN32)
#include <windows.h>

#include <cwchar>
#else
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/editor_pixels.h"
#include "tests/support/headless_editor.h"
#include "host/cli/platform/private_x_server.h"
#endif

namespace {

constexpr int kWidth = 237, kHeight = 305;
constexpr int kFaderLeft = 173, kFaderTop = 85, kFaderRight = 188, kFaderBottom = 221, kHandleLeft = 174;
constexpr int kDisplayLeft = 165, kDisplayTop = 251, kDisplayRight = 195, kDisplayBottom = 265;
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kBlue = 0x0000FF;

// The bitmap of that identifier as the loaded plug-in carries it.
DecodedImage pluginBitmap(int id) {
#if defined(_WIN32)
    DecodedImage image;
    const std::string path = pluginPath();
    HMODULE module = GetModuleHandleA(path.c_str());
    HRSRC found = module ? FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(2)) : nullptr;
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (bytes) decodeDib(static_cast<const uint8_t*>(bytes), SizeofResource(module, found), &image);
    return image;
#else
    return libraryBitmap(id);
#endif
}

// A host whose idle callback plays the user's part while a fader is dragged:
// each idle request from the plug-in takes the next step of the gesture.
class GestureHost : public RecordingHost {
public:
    VstIntPtr callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) override {
        const VstIntPtr answer = RecordingHost::callback(effect, opcode, index, value, ptr, opt);
        if (opcode == audioMasterIdle) {
            ++idles;
            if (!steps.empty()) {
                const std::function<void()> step = steps.front();
                steps.pop_front();
                step();
            }
        }
        return answer;
    }

    // Begin-edit, automation and end-edit requests of the last gesture.
    std::vector<VstInt32> editCalls(size_t from) const {
        std::vector<VstInt32> out;
        for (size_t i = from; i < calls.size(); ++i)
            if (calls[i].opcode == audioMasterBeginEdit || calls[i].opcode == audioMasterAutomate ||
                calls[i].opcode == audioMasterEndEdit)
                out.push_back(calls[i].opcode);
        return out;
    }

    GestureSteps steps;
    int idles = 0;
};

class RealWindow : public SharedScreenTest {
protected:
    void SetUp() override {
        SharedScreenTest::SetUp();
        if (!screen) return;
        plugin = createPlugin(host);
        ASSERT_TRUE(plugin);
        panel = pluginBitmap(AMBIVELL_PANEL_BITMAP);
        body = pluginBitmap(AMBIVELL_FADER_BODY_BITMAP);
        handle = pluginBitmap(AMBIVELL_FADER_HANDLE_BITMAP);
        ASSERT_EQ(panel.width, kWidth);
        ASSERT_EQ(panel.height, kHeight);
        ASSERT_EQ(body.width, kFaderRight - kFaderLeft);
        ASSERT_GT(handle.width, 0);
    }

    void TearDown() override {
        if (isOpen) closeEditor();
    }

    void openEditor() {
        ASSERT_EQ(plugin->dispatch(effEditOpen, 0, 0, screen->parentWindow()), 1);
        isOpen = true;
        idle();
        idle();
    }

    void closeEditor() {
        plugin->dispatch(effEditClose);
        isOpen = false;
    }

    void idle() {
        screen->idleRound([this] { plugin->dispatch(effEditIdle); });
    }

    // A left press at (x, y); while the button is held the plug-in's idle
    // requests play the steps, and the button is let go after the last.
    // A press that starts no drag (a reset) asks for no idle.
    void gesture(int x, int y, std::vector<std::function<void()>> during = {}) {
        pressAndPlay(*screen, x, y, host.steps, std::move(during), [this] { idle(); });
    }

    std::function<void()> moveStep(int x, int y) { return ::moveStep(*screen, x, y); }

    uint32_t expectedFader(int x, int y, int handleTop) const {
        const int hx = x - kHandleLeft, hy = y - handleTop;
        if (hx >= 0 && hx < handle.width && hy >= 0 && hy < handle.height) {
            const uint32_t h = handle.pixels[static_cast<size_t>(hy * handle.width + hx)];
            if (h != kWhite) return h;
        }
        return body.pixels[static_cast<size_t>((y - kFaderTop) * body.width + (x - kFaderLeft))];
    }

    static bool inFader(int x, int y) {
        return x >= kFaderLeft && x < kFaderRight && y >= kFaderTop && y < kFaderBottom;
    }
    static bool inDisplay(int x, int y) {
        return x >= kDisplayLeft && x < kDisplayRight && y >= kDisplayTop && y < kDisplayBottom;
    }

    // Checks the screen against the panel, a fader with its handle's top on
    // handleTop, the read-out's ring and its one line of centred white text;
    // keeps the screenshot. Returns the text's width in pixels.
    int expectEditorShown(int handleTop, const std::string& screenshot) {
        const std::vector<uint32_t> shown = screen->capture(kWidth, kHeight);
        EXPECT_TRUE(writePngFile(programDirectory() + screenshot, shown, kWidth, kHeight));
        auto at = [&](int x, int y) { return shown[static_cast<size_t>(y * kWidth + x)]; };
        int panelWrong = 0, faderWrong = 0, ringWrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (inFader(x, y))
                    faderWrong += at(x, y) != expectedFader(x, y, handleTop);
                else if (!inDisplay(x, y))
                    panelWrong += at(x, y) != panel.pixels[static_cast<size_t>(y * kWidth + x)];
                else if (x == kDisplayLeft || x == kDisplayRight - 1 || y == kDisplayTop || y == kDisplayBottom - 1)
                    ringWrong += at(x, y) != kBlue;
            }
        EXPECT_EQ(panelWrong, 0) << "panel pixels differ from bitmap 128 (" << screenshot << ")";
        EXPECT_EQ(faderWrong, 0) << "fader pixels differ from a handle at row " << handleTop << " (" << screenshot
                                 << ")";
        EXPECT_EQ(ringWrong, 0) << "read-out ring is not blue (" << screenshot << ")";

        // The text: greys of white on black, one line, centred.
        int left = kWidth, right = -1, top = kHeight, bottom = -1, white = 0, other = 0;
        for (int y = kDisplayTop + 1; y < kDisplayBottom - 1; ++y)
            for (int x = kDisplayLeft + 1; x < kDisplayRight - 1; ++x) {
                const uint32_t p = at(x, y);
                if (p == kBlack) continue;
                const uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
                if (r != g || g != b) ++other;
                if (p == kWhite) ++white;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        EXPECT_EQ(other, 0) << "read-out text in colours other than white on black";
        EXPECT_GT(white, 15) << "no legible text in the read-out";
        if (right < 0) return 0;
        EXPECT_LE(std::abs((left - (kDisplayLeft + 1)) - ((kDisplayRight - 2) - right)), 1) << "not centred across";
        EXPECT_LE(std::abs((top - (kDisplayTop + 1)) - ((kDisplayBottom - 2) - bottom)), 2) << "not centred down";
        EXPECT_LE(bottom - top + 1, 10) << "more than one line of small text";
        return right - left + 1;
    }

    int childWindows() { return screen->childWindows(); }

#if !defined(_WIN32)
    // The headless build of the library (AMBIVELL_HEADLESS_PLUGIN), whose
    // rendering the X11 window must show.
    void openHeadless() {
        const char* headlessPath = std::getenv("AMBIVELL_HEADLESS_PLUGIN");
        ASSERT_TRUE(headlessPath && *headlessPath);
        std::string error;
        headlessLibrary = PluginLibrary::open(headlessPath, &error);
        ASSERT_TRUE(headlessLibrary) << error;
        headlessPlugin = PluginInstance::create(*headlessLibrary, headlessHost, &error);
        ASSERT_TRUE(headlessPlugin) << error;
    }
#endif

    GestureHost host;
    std::unique_ptr<PluginInstance> plugin;
    DecodedImage panel, body, handle;
    bool isOpen = false;
#if !defined(_WIN32)
    std::unique_ptr<PluginLibrary> headlessLibrary;
    RecordingHost headlessHost;
    std::unique_ptr<PluginInstance> headlessPlugin;
#endif
};

TEST_F(RealWindow, OpensAsOneChildWindowShowingThePanelFaderAndReadOut) {
    EXPECT_EQ(childWindows(), 0);
    openEditor();
    EXPECT_EQ(childWindows(), 1);
    const int width = expectEditorShown(177, "real-window-open.png");
    EXPECT_GE(width, 12) << "\"25%\"";
    closeEditor();
    EXPECT_EQ(childWindows(), 0) << "the window is gone after close";
}

TEST_F(RealWindow, DragToTheTopAndPressAtTheBottomAreReportedToTheHost) {
    openEditor();
    const size_t before = host.calls.size();
    // From the handle up past the fader's top.
    gesture(180, 183, {moveStep(180, 140), moveStep(180, 60)});
    EXPECT_EQ(plugin->getParameter(0), 1.0f);
    const std::vector<VstInt32> calls = host.editCalls(before);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), audioMasterBeginEdit);
    EXPECT_EQ(calls.back(), audioMasterEndEdit);
    for (size_t i = 1; i + 1 < calls.size(); ++i) EXPECT_EQ(calls[i], audioMasterAutomate);
    for (const auto& call : host.calls) {
        if (call.opcode == audioMasterBeginEdit || call.opcode == audioMasterEndEdit) {
            EXPECT_EQ(call.index, 0);
        }
    }
    EXPECT_EQ(plugin->text(effGetParamDisplay, 0), "0.000000");
    const int wide = expectEditorShown(85, "real-window-dragged-to-top.png");

    // A press on the fader's bottom rows sets 0 at once, off the handle.
    gesture(180, 216);
    EXPECT_EQ(plugin->getParameter(0), 0.0f);
    const int narrow = expectEditorShown(208, "real-window-pressed-at-bottom.png");
    EXPECT_GT(wide, narrow + 3) << "\"100%\" is wider than \"0%\"";
}

// The host as a strict one would drive the other formats' editors: a press
// on the handle and one idle call. A VST 2.4 editor's drag is a loop inside
// that call: it comes back only after the release, and meanwhile calls the
// host's idle, from which the host plays the moves and the release; the
// values follow the moves in order between the begin and the end of the edit.
TEST_F(RealWindow, ADragIsALoopInsideIdleThatCallsTheHostsIdleUntilTheRelease) {
    openEditor();
    const std::vector<int> rows = {183, 160, 140, 110, 60};
    RealScreen* s = screen;
    for (size_t k = 1; k < rows.size(); ++k) host.steps.push_back(moveStep(180, rows[k]));
    host.steps.push_back([s] { s->leftButton(false); });
    const size_t before = host.calls.size();
    const int idlesBefore = host.idles;
    screen->moveTo(180, rows[0]);
    screen->leftButton(true);
    double milliseconds = 0;
    screen->idleRound([&] {
        const auto start = std::chrono::steady_clock::now();
        plugin->dispatch(effEditIdle);
        milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    });
    if (!host.steps.empty()) {
        host.steps.clear();
        screen->leftButton(false);
    }
    std::printf("VST 2.4 idle call with the drag inside: %.1f ms, %d host idle calls\n", milliseconds,
                host.idles - idlesBefore);
    EXPECT_GE(host.idles - idlesBefore, static_cast<int>(rows.size())) << "every step is played from the host's idle";

    // Begin, then automation with the host's idle between, then end; the
    // values (each repeated until the fader is redrawn) in the order of the
    // moves.
    std::vector<VstInt32> order;
    std::vector<float> values;
    for (size_t i = before; i < host.calls.size(); ++i) {
        const RecordingHost::Call& call = host.calls[i];
        if (call.opcode != audioMasterBeginEdit && call.opcode != audioMasterAutomate &&
            call.opcode != audioMasterEndEdit && call.opcode != audioMasterIdle)
            continue;
        if (order.empty() || order.back() != call.opcode) order.push_back(call.opcode);
        if (call.opcode == audioMasterAutomate && (values.empty() || values.back() != call.opt))
            values.push_back(call.opt);
    }
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order.front(), audioMasterBeginEdit);
    EXPECT_EQ(order[1], audioMasterAutomate);
    EXPECT_EQ(order.back(), audioMasterEndEdit);
    EXPECT_NE(std::find(order.begin(), order.end(), audioMasterIdle), order.end());
    std::vector<float> expected;
    for (int row : rows) expected.push_back(std::min(1.0f, 1.0f - static_cast<float>(row - 90) / 123.0f));
    EXPECT_EQ(values, expected);
    EXPECT_EQ(plugin->getParameter(0), 1.0f);
    expectEditorShown(85, "real-window-strict-drag.png");
}

TEST_F(RealWindow, ControlClickResetsAndShiftDragsFinely) {
    openEditor();
    size_t before = host.calls.size();
    screen->key(RealScreen::kControlKey, true);
    gesture(180, 120);
    screen->key(RealScreen::kControlKey, false);
    EXPECT_EQ(plugin->getParameter(0), 0.75f);
    EXPECT_EQ(host.editCalls(before),
              (std::vector<VstInt32>{audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit}));
    expectEditorShown(85 + static_cast<int>(0.25f * 123.0f), "real-window-control-click.png");

    // Pressed on row 151, then Shift held and the pointer taken to the top:
    // a tenth of the way from the value Shift was pressed at.
    before = host.calls.size();
    RealScreen* s = screen;
    gesture(180, 151, {[s] { s->key(RealScreen::kShiftKey, true); }, moveStep(180, 60), moveStep(180, 40)});
    screen->key(RealScreen::kShiftKey, false);
    const float pressed = 1.0f - static_cast<float>(151 - 90) / 123.0f;
    EXPECT_NEAR(plugin->getParameter(0), pressed + (1.0f - pressed) / 10.0f, 1e-5);
    EXPECT_EQ(host.editCalls(before).front(), audioMasterBeginEdit);
    EXPECT_EQ(host.editCalls(before).back(), audioMasterEndEdit);
}

// The host's scale, before opening and while open: the size asked of the
// host and the child window's real size follow it.
TEST_F(RealWindow, TheHostsScaleSizesTheWindowAndAChangeWhileOpenAsksTheHostFirst) {
    struct Step {
        float scale;
        int width, height;
    };
    const auto setScale = [this](float scale) {
        return plugin->dispatch(effVendorSpecific, kEditorScaleVendor, kEditorScaleRequest, nullptr, scale);
    };
    const auto childSize = [this] {
        int width = 0, height = 0;
        EXPECT_TRUE(screen->childSize(&width, &height));
        return std::make_pair(width, height);
    };
    ASSERT_EQ(setScale(1.5f), 1);
    ERect* rect = nullptr;
    ASSERT_EQ(plugin->dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right - rect->left, 356);
    EXPECT_EQ(rect->bottom - rect->top, 458);
    openEditor();
    EXPECT_EQ(childSize(), std::make_pair(356, 458));

    for (const Step& step : {Step{2.0f, 474, 610}, Step{1.0f, 237, 305}, Step{1.5f, 356, 458}}) {
        SCOPED_TRACE(step.scale);
        const size_t before = host.calls.size();
        ASSERT_EQ(setScale(step.scale), 1);
        std::vector<std::pair<VstInt32, VstIntPtr>> asked;
        for (size_t i = before; i < host.calls.size(); ++i)
            if (host.calls[i].opcode == audioMasterSizeWindow)
                asked.emplace_back(host.calls[i].index, host.calls[i].value);
        EXPECT_EQ(asked, (std::vector<std::pair<VstInt32, VstIntPtr>>{{step.width, step.height}}));
        EXPECT_EQ(childWindows(), 1);
        EXPECT_EQ(childSize(), std::make_pair(step.width, step.height));
        idle();
    }
    // Bad scales change nothing.
    for (const float bad : {0.0f, -1.0f, 4.5f}) EXPECT_EQ(setScale(bad), 0);
    EXPECT_EQ(childSize(), std::make_pair(356, 458));
    ASSERT_EQ(setScale(1.0f), 1);
    expectEditorShown(177, "real-window-back-at-1x.png");
}

TEST_F(RealWindow, RepaintsWhatTheSystemAsksFor) {
    openEditor();
    screen->spoilChildWindow();
    // Nothing changed in the editor itself: the repaint comes from the
    // system's request (an expose, WM_PAINT) and the surface as it is.
    idle();
    expectEditorShown(177, "real-window-repainted.png");
}

TEST_F(RealWindow, ClosesAndReopensManyTimesLeavingNoWindowBehind) {
    for (int round = 0; round < 25; ++round) {
        plugin->setParameter(0, static_cast<float>(round % 5) / 4.0f);
        openEditor();
        ASSERT_EQ(childWindows(), 1) << "round " << round;
        closeEditor();
        ASSERT_EQ(childWindows(), 0) << "round " << round;
    }
    plugin->setParameter(0, 1.0f);
    openEditor();
    expectEditorShown(85, "real-window-reopened.png");
}

TEST_F(RealWindow, HostDestroyingItsWindowBeforeClosingTheEditorIsHarmless) {
    openEditor();
    screen->replaceParent();
    plugin->setParameter(0, 1.0f);  // something to draw into the vanished window
    idle();
    closeEditor();
    EXPECT_EQ(childWindows(), 0);
    openEditor();
    expectEditorShown(85, "real-window-after-parent-destroyed.png");
}

TEST_F(RealWindow, RefusesAParentThatIsNoWindow) {
    void* notAWindow = reinterpret_cast<void*>(static_cast<uintptr_t>(0x3FFFFF0));
    EXPECT_EQ(plugin->dispatch(effEditOpen, 0, 0, notAWindow), 0);
    plugin->dispatch(effEditIdle);
    plugin->dispatch(effEditClose);
    // The plug-in and the display are still fine for a real window.
    openEditor();
    expectEditorShown(177, "real-window-after-refusal.png");
}

#if defined(_WIN32)
// Each loaded copy of the library registers its own window class, named
// after its module handle, and removes it when it is unloaded.
TEST_F(RealWindow, WindowClassBelongsToTheLoadedLibraryAndGoesWithIt) {
    const std::string copy = programDirectory() + "AmbivellClassCopy.dll";
    ASSERT_TRUE(CopyFileA(pluginPath().c_str(), copy.c_str(), FALSE));
    std::string error;
    auto library = PluginLibrary::open(copy, &error);
    ASSERT_TRUE(library) << error;
    HMODULE module = GetModuleHandleA(copy.c_str());
    ASSERT_TRUE(module);
    wchar_t name[40];
    swprintf(name, sizeof name / sizeof name[0], L"Plugin%p", static_cast<void*>(module));
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    {
        RecordingHost otherHost;
        auto other = PluginInstance::create(*library, otherHost, &error);
        ASSERT_TRUE(other) << error;
        openEditor();  // this program's own copy, side by side
        ASSERT_EQ(other->dispatch(effEditOpen, 0, 0, screen->parentWindow()), 1);
        EXPECT_EQ(childWindows(), 2);
        EXPECT_TRUE(GetClassInfoExW(module, name, &info));
        other->dispatch(effEditClose);
        closeEditor();
    }
    EXPECT_TRUE(GetClassInfoExW(module, name, &info)) << "registered once, kept while loaded";
    library.reset();
    EXPECT_FALSE(GetClassInfoExW(module, name, &info)) << "window class left behind after unload";
    DeleteFileA(copy.c_str());
}
#else
// The X11 window shows exactly what the headless platform renders: the same
// software surface, the same text path.
TEST_F(RealWindow, ShowsThePixelsOfTheHeadlessRendering) {
    openHeadless();
    if (HasFatalFailure()) return;

    for (const float value : {0.25f, 1.0f, 0.0f, 0.256f}) {
        plugin->setParameter(0, value);
        headlessPlugin->setParameter(0, value);
        openEditor();
        const std::vector<uint32_t> shown = screen->capture(kWidth, kHeight);
        HeadlessEditor reference(*headlessPlugin);
        reference.openShown();
        const std::vector<uint32_t> expected = reference.shown();
        ASSERT_EQ(expected.size(), shown.size());
        int wrong = 0;
        for (size_t i = 0; i < shown.size(); ++i) wrong += shown[i] != expected[i];
        EXPECT_EQ(wrong, 0) << "at value " << value;
        reference.close();
        closeEditor();
    }
}

// At a scale the X11 window shows the headless rendering at that scale.
TEST_F(RealWindow, ShowsTheHeadlessRenderingAtAScale) {
    openHeadless();
    if (HasFatalFailure()) return;
    for (auto* each : {plugin.get(), headlessPlugin.get()})
        ASSERT_EQ(each->dispatch(effVendorSpecific, kEditorScaleVendor, kEditorScaleRequest, nullptr, 1.5f), 1);
    openEditor();
    HeadlessEditor reference(*headlessPlugin);
    reference.openShown();
    const std::vector<uint32_t> expected = reference.shown();
    // What the parent window leaves to be seen of the 356 x 458 window.
    const int width = 300, height = 360, fullWidth = 356;
    const std::vector<uint32_t> shown = screen->capture(width, height);
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            wrong += shown[static_cast<size_t>(y * width + x)] != expected[static_cast<size_t>(y * fullWidth + x)];
    EXPECT_EQ(wrong, 0);
}

// Where the host says no scale, the desktop's Xft.dpi sets it: on a server
// of the test's own, whose root window's resources say 144 and then 192.
TEST_F(RealWindow, TheDesktopsXftDpiSetsTheScale) {
    PrivateXServer server("1024x1024x24");
    ASSERT_FALSE(server.display().empty()) << "could not start a private Xvfb";
    // Kept open to the end: the server forgets root properties when its
    // last client leaves.
    Display* own = XOpenDisplay(server.display().c_str());
    ASSERT_TRUE(own);
    const auto setDpi = [own](const char* dpi) {
        const std::string resources = std::string("Xft.antialias:\t1\nXft.dpi:\t") + dpi + "\n";
        XChangeProperty(own, DefaultRootWindow(own), XInternAtom(own, "RESOURCE_MANAGER", False), XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(resources.c_str()),
                        static_cast<int>(resources.size()));
        XSync(own, False);
    };
    const Window parent = XCreateSimpleWindow(own, DefaultRootWindow(own), 0, 0, 600, 800, 0, 0, 0);
    XMapWindow(own, parent);
    XSync(own, False);
    const auto sizeOf = [own, parent](int* width, int* height) {
        Window root = 0, up = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XSync(own, False);
        if (!XQueryTree(own, parent, &root, &up, &children, &count) || count != 1) return false;
        XWindowAttributes attributes;
        const bool known = XGetWindowAttributes(own, children[0], &attributes);
        XFree(children);
        *width = attributes.width;
        *height = attributes.height;
        return known;
    };
    const auto reported = [this] {
        ERect* rect = nullptr;
        EXPECT_EQ(plugin->dispatch(effEditGetRect, 0, 0, &rect), 1);
        return std::make_pair(rect->right - rect->left, rect->bottom - rect->top);
    };
    const auto sizeRequests = [this](size_t from) {
        std::vector<std::pair<VstInt32, VstIntPtr>> asked;
        for (size_t i = from; i < host.calls.size(); ++i)
            if (host.calls[i].opcode == audioMasterSizeWindow)
                asked.emplace_back(host.calls[i].index, host.calls[i].value);
        return asked;
    };

    // The editor reads the desktop named in DISPLAY, as it does the host's.
    struct DisplayFor {
        explicit DisplayFor(const std::string& display) : usual(std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "") {
            setenv("DISPLAY", display.c_str(), 1);
        }
        ~DisplayFor() { setenv("DISPLAY", usual.c_str(), 1); }
        std::string usual;
    } displayFor(server.display());
    EXPECT_EQ(reported(), std::make_pair(237, 305)) << "no Xft.dpi: 1x";
    setDpi("144");
    EXPECT_EQ(reported(), std::make_pair(356, 458));
    size_t before = host.calls.size();
    ASSERT_EQ(plugin->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(parent))), 1);
    plugin->dispatch(effEditIdle);
    int width = 0, height = 0;
    EXPECT_TRUE(sizeOf(&width, &height));
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(356, 458));
    EXPECT_TRUE(sizeRequests(before).empty()) << "the host read the size already";

    // The desktop's setting is for windows opened later.
    setDpi("192");
    plugin->dispatch(effEditIdle);
    EXPECT_EQ(reported(), std::make_pair(356, 458));
    plugin->dispatch(effEditClose);
    before = host.calls.size();
    ASSERT_EQ(plugin->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(parent))), 1);
    EXPECT_EQ(sizeRequests(before), (std::vector<std::pair<VstInt32, VstIntPtr>>{{474, 610}}));
    EXPECT_TRUE(sizeOf(&width, &height));
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(474, 610));
    plugin->dispatch(effEditClose);
    XCloseDisplay(own);
}

void keepGoing(Display*, void*) {}
int noteLoss(Display*) { return 0; }

// A parent window of the editor's size on another display.
Window mappedParent(Display* own) {
    const Window parent = XCreateSimpleWindow(own, DefaultRootWindow(own), 0, 0, 300, 360, 0, 0, 0);
    XMapWindow(own, parent);
    XSync(own, False);
    return parent;
}

// effEditOpen in a parent on another display: the editor connects to the
// display named in DISPLAY, as it does to the host's.
VstIntPtr openEditorOn(const PluginInstance& plugin, const std::string& display, Window parent) {
    const std::string usual = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    setenv("DISPLAY", display.c_str(), 1);
    const VstIntPtr opened =
        plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(parent)));
    setenv("DISPLAY", usual.c_str(), 1);
    return opened;
}

TEST_F(RealWindow, SurvivesLosingTheDisplayAndOpensAgainElsewhere) {
    PrivateXServer server("320x400x24");
    ASSERT_FALSE(server.display().empty()) << "could not start a private Xvfb";
    Display* own = XOpenDisplay(server.display().c_str());
    ASSERT_TRUE(own);
    XSetIOErrorExitHandler(own, keepGoing, nullptr);
    ASSERT_EQ(openEditorOn(*plugin, server.display(), mappedParent(own)), 1);
    plugin->dispatch(effEditIdle);

    server.kill();
    plugin->setParameter(0, 1.0f);
    for (int round = 0; round < 3; ++round) plugin->dispatch(effEditIdle);
    plugin->dispatch(effEditClose);
    // The test's own connection is gone too; Xlib's default would exit.
    XIOErrorHandler before = XSetIOErrorHandler(noteLoss);
    XCloseDisplay(own);
    XSetIOErrorHandler(before);

    // Still here, and the editor works on the usual display.
    openEditor();
    expectEditorShown(85, "real-window-after-lost-display.png");
}

// On a display of fewer colours the surface is converted to its pixels.
TEST_F(RealWindow, ShowsThePanelOnASixteenBitDisplay) {
    PrivateXServer server("320x400x16");
    ASSERT_FALSE(server.display().empty()) << "could not start a private Xvfb";
    Display* own = XOpenDisplay(server.display().c_str());
    ASSERT_TRUE(own);
    ASSERT_EQ(DefaultDepth(own, DefaultScreen(own)), 16);
    const Window parent = mappedParent(own);
    ASSERT_EQ(openEditorOn(*plugin, server.display(), parent), 1);
    plugin->dispatch(effEditIdle);

    XSync(own, False);
    XImage* image = XGetImage(own, parent, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    ASSERT_TRUE(image);
    const Visual* visual = DefaultVisual(own, DefaultScreen(own));
    ASSERT_EQ(visual->red_mask, 0xF800u);
    ASSERT_EQ(visual->green_mask, 0x07E0u);
    ASSERT_EQ(visual->blue_mask, 0x001Fu);
    std::vector<uint32_t> shown(static_cast<size_t>(kWidth * kHeight));
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // Back to 8 bits a channel; each may be off by its lost bits.
            const int r = static_cast<int>(((p >> 11) & 31) * 255 / 31),
                      g = static_cast<int>(((p >> 5) & 63) * 255 / 63), b = static_cast<int>((p & 31) * 255 / 31);
            shown[static_cast<size_t>(y * kWidth + x)] = static_cast<uint32_t>(r << 16 | g << 8 | b);
            if (inFader(x, y) || inDisplay(x, y)) continue;
            const uint32_t want = panel.pixels[static_cast<size_t>(y * kWidth + x)];
            if (std::abs(r - static_cast<int>(want >> 16)) > 8 ||
                std::abs(g - static_cast<int>((want >> 8) & 0xFF)) > 4 ||
                std::abs(b - static_cast<int>(want & 0xFF)) > 8)
                ++wrong;
        }
    XDestroyImage(image);
    EXPECT_EQ(wrong, 0) << "panel pixels far from bitmap 128 on a 16-bit display";
    EXPECT_TRUE(writePngFile(programDirectory() + "real-window-16-bit.png", shown, kWidth, kHeight));

    plugin->dispatch(effEditClose);
    XCloseDisplay(own);
}
#endif

}  // namespace
