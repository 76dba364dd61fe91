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

#include "audio_fixture.h"
#include "cli_paths.h"
#include "png_read.h"
#include "private_x_server.h"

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

Picture snapshot(const ScratchFolder& folder, const std::string& name, const std::vector<std::string>& options) {
    std::vector<std::string> args = {"snapshot", siblingLibrary("AmbivellHeadless"), folder.file(name), "--headless"};
    args.insert(args.end(), options.begin(), options.end());
    const ProgramResult result = runHost(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("editor:  237 x 305"), std::string::npos) << result.out;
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

// In a real X11 window the editor shows exactly what it shows headless. The
// host runs without DISPLAY, so it starts a private Xvfb: a window on the
// display the tests share could be covered by another test's window.
TEST(Snapshot, X11WindowShowsTheSamePixelsAsHeadless) {
    ScratchFolder folder;
    const Picture headless = snapshot(folder, "headless.png", {"--program", "Mega-estereo"});
    const char* given = std::getenv("DISPLAY");
    const std::string saved = given ? given : "";
    unsetenv("DISPLAY");
    const ProgramResult result =
        runHost({"snapshot", pluginPath(), folder.file("x11.png"), "--program", "Mega-estereo"});
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readPng(folder.file("x11.png")).pixels, headless.pixels);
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
    const char* given = std::getenv("DISPLAY");
    const std::string saved = given ? given : "";
    unsetenv("DISPLAY");
    setenv("STRICT_THREADS_REPORT", report.c_str(), 1);
    const ProgramResult result =
        runHost({"snapshot", programDirectory() + "strict_threads.clap", folder.file("strict.png")});
    unsetenv("STRICT_THREADS_REPORT");
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err.find("refused"), std::string::npos) << result.err;
    EXPECT_EQ(readBytes(report), "editor: asked 1, answered 1\nasked 1, answered 1\n");
    EXPECT_EQ(readPng(folder.file("strict.png")).width, 64);
}

TEST(Snapshot, RefusesPluginsWithoutAnEditorOrAPictureName) {
    ScratchFolder folder;
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"snapshot", programDirectory() + "mono_plugin.so", folder.file("a.png")}, 3, "mono_plugin.so has no editor"},
        {{"snapshot", siblingLibrary("AmbivellHeadless"), folder.file("a.wav"), "--headless"}, 2, "must end in .png"},
        {{"snapshot", siblingLibrary("AmbivellHeadless"), folder.file("a.png"), "--headless", "--param", "2"},
         2,
         "parameter value 2 is out of range"},
        {{"snapshot", siblingLibrary("AmbivellHeadless")}, 2, "snapshot needs PLUGIN OUT.png"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = runHost(c.args);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_TRUE(folder.names().empty());
}

}  // namespace
