// ambivell-host draws the same pictures on every build: its scope pixel for
// pixel, and its snapshot of the editor in a real window (X11 on Linux,
// Win32 under wine) wherever both editors draw the same: all but the
// read-out's text, which is GDI's on Windows. Each build keeps its pictures
// beside its programs; the Linux build's are the reference for the others.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "tests/support/cli_paths.h"
#include "tests/support/png_read.h"
#include "tests/support/portable_wav.h"

namespace {

namespace fs = std::filesystem;

struct Area {
    int left, top, right, bottom;  // right and bottom exclusive
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The read-out's inside, within its blue ring.
constexpr Area kReadOutText{166, 252, 194, 264};
constexpr Area kNothing{0, 0, 0, 0};

bool isReferenceBuild() {
#if defined(AMBIVELL_REFERENCE_BUILD)
    return true;
#else
    return false;
#endif
}

// A folder for the audio files beside the programs, so that other builds
// running the same test at once have their own; removed at the end.
class HostPictures : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(programDirectory()) / "host-pictures-test";
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string file(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
};

uint32_t pixelAt(const RgbPicture& picture, int x, int y) {
    const size_t at = 3 * (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x));
    return static_cast<uint32_t>(picture.rgb[at] << 16 | picture.rgb[at + 1] << 8 | picture.rgb[at + 2]);
}

// The reference build's picture of the same name must equal shown outside
// excluded.
void expectSameAsReference(const std::string& name, const RgbPicture& shown, Area excluded) {
    if (isReferenceBuild()) return;
    const std::string path = std::string(AMBIVELL_REFERENCE_PICTURES) + name;
    if (!std::ifstream(path, std::ios::binary)) {
        GTEST_SKIP() << "no picture of the Linux build to compare with (" << path
                     << "): run the linux preset's tests first";
    }
    const RgbPicture reference = readRgbPng(path);
    ASSERT_EQ(shown.width, reference.width) << path;
    ASSERT_EQ(shown.height, reference.height) << path;
    int differing = 0;
    std::string first;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            if (excluded.contains(x, y) || pixelAt(shown, x, y) == pixelAt(reference, x, y)) continue;
            if (!differing++) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    EXPECT_EQ(differing, 0) << name << " differs from " << path << " in " << differing << " pixels, first at " << first;
}

TEST_F(HostPictures, ScopeEqualsTheLinuxHostsPixelForPixel) {
    std::ofstream(file("in.wav"), std::ios::binary) << portableStereoWav(20011);
    ProgramResult result =
        runHost({"process", pluginPath(), file("in.wav"), file("wide.wav"), "--program", "Mega-estereo"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string picture = programDirectory() + "host-scope.png";
    result = runHost({"scope", file("in.wav"), file("wide.wav"), picture});
    ASSERT_EQ(result.status, 0) << result.err;
    const RgbPicture shown = readRgbPng(picture);
    ASSERT_GT(shown.width, 0);
    expectSameAsReference("host-scope.png", shown, kNothing);
}

bool wineWithoutDisplay() {
#if defined(_WIN32)
    const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine && !std::getenv("DISPLAY");
#else
    return false;
#endif
}

// The host's snapshot into picture: on Linux on a private Xvfb (DISPLAY
// unset), where no other test's window can cover the editor.
ProgramResult snapshot(const std::string& plugin, const std::string& picture,
                       const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {"snapshot", plugin, picture, "--program", "Super-estereo"};
    args.insert(args.end(), more.begin(), more.end());
    return runHostOnItsOwnDisplay(args);
}

TEST_F(HostPictures, SnapshotEqualsTheLinuxHostsButForTheReadOutsText) {
    if (wineWithoutDisplay()) GTEST_SKIP() << "wine has no X display (DISPLAY is not set)";
    const std::string picture = programDirectory() + "host-snapshot.png";
    const ProgramResult result = snapshot(pluginPath(), picture);
    ASSERT_EQ(result.status, 0) << result.err;
    const RgbPicture shown = readRgbPng(picture);
    ASSERT_EQ(shown.width, 237);
    ASSERT_EQ(shown.height, 305);
    // The read-out shows its ring and some white text ("75%") inside.
    EXPECT_EQ(pixelAt(shown, 165, 251), 0x0000FFu);
    EXPECT_EQ(pixelAt(shown, 194, 264), 0x0000FFu);
    int white = 0;
    for (int y = kReadOutText.top; y < kReadOutText.bottom; ++y)
        for (int x = kReadOutText.left; x < kReadOutText.right; ++x) white += pixelAt(shown, x, y) == 0xFFFFFFu;
    EXPECT_GE(white, 10);
    expectSameAsReference("host-snapshot.png", shown, kReadOutText);
}

// The CLAP editor, embedded through the gui extension in the host's window
// (X11 on Linux, Win32 on Windows), shows what the VST 2.4 editor shows.
TEST_F(HostPictures, ClapSnapshotEqualsTheVstOnePixelForPixel) {
    if (wineWithoutDisplay()) GTEST_SKIP() << "wine has no X display (DISPLAY is not set)";
    const std::string vstPicture = file("vst.png"), clapPicture = file("clap.png");
    ProgramResult result = snapshot(pluginPath(), vstPicture);
    ASSERT_EQ(result.status, 0) << result.err;
    result = snapshot(clapPluginFile(), clapPicture);
    ASSERT_EQ(result.status, 0) << result.err;
    const RgbPicture vst = readRgbPng(vstPicture), clap = readRgbPng(clapPicture);
    ASSERT_EQ(clap.width, 237);
    ASSERT_EQ(clap.height, 305);
    EXPECT_TRUE(clap.rgb == vst.rgb);
    EXPECT_EQ(pixelAt(clap, 165, 251), 0x0000FFu);  // the read-out's ring: the editor is there
}

// The VST 3 editor, attached to the host's window through its view, shows
// what the VST 2.4 editor shows, its program chosen through the program list.
TEST_F(HostPictures, Vst3SnapshotEqualsTheVstOnePixelForPixel) {
    if (wineWithoutDisplay()) GTEST_SKIP() << "wine has no X display (DISPLAY is not set)";
    const std::string vstPicture = file("vst.png"), vst3Picture = file("vst3.png");
    ProgramResult result = snapshot(pluginPath(), vstPicture);
    ASSERT_EQ(result.status, 0) << result.err;
    result = snapshot(vst3BundleFile(), vst3Picture);
    ASSERT_EQ(result.status, 0) << result.err;
    const RgbPicture vst = readRgbPng(vstPicture), vst3 = readRgbPng(vst3Picture);
    ASSERT_EQ(vst3.width, 237);
    ASSERT_EQ(vst3.height, 305);
    EXPECT_TRUE(vst3.rgb == vst.rgb);
    EXPECT_EQ(pixelAt(vst3, 165, 251), 0x0000FFu);  // the read-out's ring: the editor is there
}

// At scale 2 each format's editor, told the scale in its own way (the
// vendor-specific call, set_scale, setContentScaleFactor), fills 474 x 610
// pixels of its window and shows what the others show.
TEST_F(HostPictures, AtScale2EveryFormatShowsThe474x610Editor) {
    if (wineWithoutDisplay()) GTEST_SKIP() << "wine has no X display (DISPLAY is not set)";
    std::vector<RgbPicture> shown;
    for (const std::string& plugin : {pluginPath(), clapPluginFile(), vst3BundleFile()}) {
        const ProgramResult result = snapshot(plugin, file("scaled.png"), {"--scale", "2"});
        ASSERT_EQ(result.status, 0) << plugin << "\n" << result.err;
#if !defined(_WIN32)
        EXPECT_NE(result.out.find("editor:  474 x 610 at scale 2, "), std::string::npos) << result.out;
#endif
        shown.push_back(readRgbPng(file("scaled.png")));
        EXPECT_EQ(shown.back().width, 474) << plugin;
        EXPECT_EQ(shown.back().height, 610) << plugin;
    }
    EXPECT_TRUE(shown[1].rgb == shown[0].rgb) << "CLAP";
    EXPECT_TRUE(shown[2].rgb == shown[0].rgb) << "VST 3";
}

// At scale 4 the editor (948 x 1220) is taller than the screens the tests
// run on (1280 x 1024 under wine): the picture still holds all of it, its
// bottom rows, below the lettering, the Linux host's pixel for pixel.
TEST_F(HostPictures, AtScale4TheWholeEditorIsInThePicture) {
    if (wineWithoutDisplay()) GTEST_SKIP() << "wine has no X display (DISPLAY is not set)";
    const std::string picture = programDirectory() + "host-snapshot-4x.png";
    const ProgramResult result = snapshot(pluginPath(), picture, {"--scale", "4"});
    ASSERT_EQ(result.status, 0) << result.err;
    const RgbPicture shown = readRgbPng(picture);
    ASSERT_EQ(shown.width, 948);
    ASSERT_EQ(shown.height, 1220);
    expectSameAsReference("host-snapshot-4x.png", shown, Area{0, 0, 948, 1180});
}

#if defined(_WIN32)
// Wine without an X display would show the editor nowhere: the host says
// so rather than write a black picture.
TEST_F(HostPictures, SnapshotUnderWineWithoutADisplayFails) {
    if (!GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")) GTEST_SKIP() << "not under wine";
    const char* given = std::getenv("DISPLAY");
    const std::string saved = given ? given : "";
    _putenv("DISPLAY=");  // the child gets the C runtime's environment
    const ProgramResult result = runHost({"snapshot", pluginPath(), file("black.png")});
    if (!saved.empty()) _putenv(("DISPLAY=" + saved).c_str());
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(fs::exists(file("black.png")));
}
#endif

}  // namespace
