// ambivell-host snapshot: the editor's picture as the plug-in draws it, for
// the program and parameter asked for.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <cstdlib>

#include "tests/support/audio_fixture.h"
#include "tests/support/cli_paths.h"
#include "tests/support/png_read.h"
#include "host/cli/platform/private_x_server.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

Picture readPng(const std::string& path) {
    const RgbPicture read = readRgbPng(path);
    Picture picture;
    picture.width = read.width;
    picture.height = read.height;
    for (size_t i = 0; i + 2 < read.rgb.size(); i += 3)
        picture.pixels.push_back(static_cast<uint32_t>(read.rgb[i] << 16 | read.rgb[i + 1] << 8 | read.rgb[i + 2]));
    return picture;
}

// The headless library's snapshot; the report's first line starts with
// editorLine.
Picture snapshot(const ScratchFolder& folder, const std::string& name, const std::vector<std::string>& options,
                 const std::string& editorLine = "editor:  237 x 305, ") {
    std::vector<std::string> args = {"snapshot", siblingLibrary("AmbivellHeadless"), folder.file(name), "--headless"};
    args.insert(args.end(), options.begin(), options.end());
    const ProgramResult result = runHost(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.compare(0, editorLine.size(), editorLine), 0) << result.out;
    return readPng(folder.file(name));
}

// The handle's top row for a value, as the fader draws it.
int handleTop(double value) { return 85 + static_cast<int>((1 - value) * 123); }

TEST(Snapshot, ShowsThePanelWithTheFaderAndReadOutAtTheValueAsked) {
    ScratchFolder folder;
    const Picture fresh = snapshot(folder, "fresh.png", {});
    const Picture top = snapshot(folder, "top.png", {"--param", "1"});
    const Picture mega = snapshot(folder, "mega.png", {"--program", "Mega-estereo"});
    ASSERT_EQ(fresh.width, 237);
    ASSERT_EQ(fresh.height, 305);
    // The read-out's blue ring and black inside.
    EXPECT_EQ(fresh.at(165, 251), 0x0000FFu);
    EXPECT_EQ(fresh.at(194, 264), 0x0000FFu);
    EXPECT_EQ(fresh.at(166, 252), 0x000000u);
    // The handle's black last row sits 11 rows below its top: 0.25 and 1.
    EXPECT_EQ(fresh.at(177, handleTop(0.25) + 11), 0x000000u);
    EXPECT_EQ(top.at(177, handleTop(1.0) + 11), 0x000000u);
    EXPECT_NE(fresh.at(177, handleTop(1.0) + 11), 0x000000u);
    // The same state by program or by parameter: the same picture.
    EXPECT_EQ(mega.pixels, top.pixels);
    EXPECT_NE(fresh.pixels, top.pixels);
}

// In a real X11 window the editor shows exactly what it shows headless.
TEST(Snapshot, X11WindowShowsTheSamePixelsAsHeadless) {
    ScratchFolder folder;
    const Picture headless = snapshot(folder, "headless.png", {"--program", "Mega-estereo"});
    const ProgramResult result =
        runHostOnItsOwnDisplay({"snapshot", pluginPath(), folder.file("x11.png"), "--program", "Mega-estereo"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readPng(folder.file("x11.png")).pixels, headless.pixels);
}

// At scale 1 every format shows the editor the docs show, drawn before any
// scale existed, and --scale 1 writes the very bytes of a snapshot without it.
TEST(Snapshot, AtScale1EveryFormatShowsTheEditorAsBefore) {
    ScratchFolder folder;
    const Picture before = readPng(AMBIVELL_DOCS_PICTURES "editor-headless.png");
    const Picture plain = snapshot(folder, "plain.png", {});
    const Picture one = snapshot(folder, "one.png", {"--scale", "1"});
    EXPECT_EQ(readBytes(folder.file("one.png")), readBytes(folder.file("plain.png")));
    EXPECT_EQ(one.pixels, before.pixels);
    for (const std::string& plugin : {pluginPath(), clapPluginFile(), vst3BundleFile()}) {
        const ProgramResult result =
            runHostOnItsOwnDisplay({"snapshot", plugin, folder.file("x11.png"), "--scale", "1"});
        ASSERT_EQ(result.status, 0) << plugin << "\n" << result.err;
        EXPECT_EQ(result.out.compare(0, 20, "editor:  237 x 305, "), 0) << result.out;
        EXPECT_EQ(readPng(folder.file("x11.png")).pixels, before.pixels) << plugin;
    }
}

// A 1x picture with each pixel made a block of two by two.
Picture doubled(const Picture& picture) {
    Picture big;
    big.width = 2 * picture.width;
    big.height = 2 * picture.height;
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x) big.pixels.push_back(picture.at(x / 2, y / 2));
    return big;
}

// At scale 2 the editor is 474 x 610 pixels, drawn afresh (no 1x picture
// stretched), the same in an X11 window as headless; 2.5 rounds half up.
TEST(Snapshot, AtScale2TheEditorIsDrawnAt474x610) {
    ScratchFolder folder;
    const Picture one = snapshot(folder, "one.png", {"--program", "Mega-estereo"});
    const Picture two =
        snapshot(folder, "two.png", {"--program", "Mega-estereo", "--scale", "2"}, "editor:  474 x 610 at scale 2, ");
    ASSERT_EQ(two.width, 474);
    ASSERT_EQ(two.height, 610);
    EXPECT_NE(two.pixels, doubled(one).pixels);
    const ProgramResult result = runHostOnItsOwnDisplay(
        {"snapshot", pluginPath(), folder.file("x11.png"), "--program", "Mega-estereo", "--scale", "2"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readPng(folder.file("x11.png")).pixels, two.pixels);

    const Picture wider = snapshot(folder, "wider.png", {"--scale", "2.5"}, "editor:  593 x 763 at scale 2.5, ");
    EXPECT_EQ(wider.width, 593);
    EXPECT_EQ(wider.height, 763);
}

// An editor that knows no scale still has its picture at scale 1, as before.
TEST(Snapshot, EditorsWithoutScalesStillShowAtScale1) {
    ScratchFolder folder;
    for (const char* plugin : {"fixed_editor_plugin.so", "scale_refusing_plugin.so"}) {
        const ProgramResult result =
            runHost({"snapshot", programDirectory() + plugin, folder.file("fixed.png"), "--headless", "--scale", "1"});
        ASSERT_EQ(result.status, 0) << plugin << "\n" << result.err;
        const Picture picture = readPng(folder.file("fixed.png"));
        EXPECT_EQ(picture.width, 64) << plugin;
        EXPECT_EQ(picture.height, 48) << plugin;
    }
}

TEST(Snapshot, WindowsInFrontOfTheEditorStayOutOfThePicture) {
    ScratchFolder folder;
    const Picture headless = snapshot(folder, "headless.png", {"--program", "Mega-estereo"});
    PrivateXServer server("640x480x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    Display* display = XOpenDisplay(server.display().c_str());
    ASSERT_TRUE(display);
    // A red window over the whole screen, raised again and again while the
    // host works.
    const Window cover = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 640, 480, 0, 0, 0xff0000);
    XMapRaised(display, cover);
    XSync(display, False);
    std::atomic<bool> done{false};
    std::thread raiser([&] {
        while (!done) {
            XRaiseWindow(display, cover);
            XSync(display, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const char* given = std::getenv("DISPLAY");
    const std::string saved = given ? given : "";
    setenv("DISPLAY", server.display().c_str(), 1);
    const ProgramResult result =
        runHost({"snapshot", pluginPath(), folder.file("x11.png"), "--program", "Mega-estereo"});
    if (saved.empty()) {
        unsetenv("DISPLAY");
    } else {
        setenv("DISPLAY", saved.c_str(), 1);
    }
    done = true;
    raiser.join();
    XCloseDisplay(display);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readPng(folder.file("x11.png")).pixels, headless.pixels);
}

// A CLAP plug-in that asks for the main thread as its editor is shown gets
// on_main_thread while the editor is still open (on a private Xvfb).
TEST(Snapshot, AnswersTheClapEditorsRequestForTheMainThread) {
    ScratchFolder folder;
    const std::string report = folder.file("report.txt");
    setenv("STRICT_THREADS_REPORT", report.c_str(), 1);
    const ProgramResult result =
        runHostOnItsOwnDisplay({"snapshot", programDirectory() + "strict_threads.clap", folder.file("strict.png")});
    unsetenv("STRICT_THREADS_REPORT");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err.find("refused"), std::string::npos) << result.err;
    EXPECT_EQ(readBytes(report), "editor: asked 1, answered 1\nasked 1, answered 1\n");
    EXPECT_EQ(readPng(folder.file("strict.png")).width, 64);
}

TEST(Snapshot, RefusesPluginsWithoutAnEditorOrAPictureNameAndBadScales) {
    ScratchFolder folder;
    const std::string headless = siblingLibrary("AmbivellHeadless");
    const auto scaled = [&](const std::string& plugin, const std::string& scale) {
        return std::vector<std::string>{"snapshot", plugin, folder.file("a.png"), "--headless", "--scale", scale};
    };
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"snapshot", programDirectory() + "mono_plugin.so", folder.file("a.png")}, 3, "mono_plugin.so has no editor"},
        {{"snapshot", headless, folder.file("a.wav"), "--headless"}, 2, "must end in .png"},
        {{"snapshot", headless, folder.file("a.png"), "--headless", "--param", "2"},
         2,
         "parameter value 2 is out of range"},
        {{"snapshot", headless}, 2, "snapshot needs PLUGIN OUT.png"},
        {scaled(headless, "two"), 2, "error: scale \"two\" is not a number"},
        {scaled(headless, "nan"), 2, "error: scale \"nan\" is not a number"},
        {scaled(headless, "inf"), 2, "error: scale inf is out of range: it goes from 1 to 4"},
        {scaled(headless, "-inf"), 2, "error: scale -inf is out of range: it goes from 1 to 4"},
        {scaled(headless, "0"), 2, "error: scale 0 is out of range: it goes from 1 to 4"},
        {scaled(headless, "-2"), 2, "error: scale -2 is out of range: it goes from 1 to 4"},
        {scaled(headless, "0.99"), 2, "error: scale 0.99 is out of range: it goes from 1 to 4"},
        {scaled(headless, "4.001"), 2, "error: scale 4.001 is out of range: it goes from 1 to 4"},
        {scaled(headless, "1e400"), 2, "error: scale 1e400 is out of range: it goes from 1 to 4"},
        // Before anything is opened: a plug-in that is not there is not seen.
        {scaled(folder.file("missing.so"), "0"), 2, "error: scale 0 is out of range"},
        // Plug-ins that cannot draw at the scale asked for.
        {scaled(programDirectory() + "fixed_editor_plugin.so", "2"), 3,
         "fixed_editor_plugin.so cannot draw its editor at scale 2: it does not answer canDo "
         "\"supportsViewDpiScaling\""},
        {scaled(programDirectory() + "scale_refusing_plugin.so", "1.5"), 3,
         "scale_refusing_plugin.so cannot draw its editor at scale 1.5: it refused the scale"},
        {{"snapshot", programDirectory() + "strict_threads.clap", folder.file("a.png"), "--scale", "2"},
         3,
         "strict_threads.clap cannot draw its editor at scale 2: its gui's set_scale refused the scale"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = runHost(c.args);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_TRUE(folder.names().empty());
}

}  // namespace
