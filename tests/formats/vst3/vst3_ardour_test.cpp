// Ambivell.vst3 in a real third-party host: Debian's Ardour 7. Its VST 3
// scanner reads the bundle's class and buses into its cache, and Ardour
// itself (ardour7-lua, on the dummy audio backend) lists the parameters and
// the programs, loads a program, and keeps the values across a saved and
// reloaded session. Skipped where Ardour is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/host_folder.h"
#include "tests/support/run_program.h"
#include "tests/formats/vst3/vst3_fixture.h"

namespace {

namespace fs = std::filesystem;

const std::string kScanner = "/usr/lib/ardour7/ardour-vst3-scanner";
const std::string kArdourLua = "/usr/bin/ardour7-lua";

// The bundle copied into a VST 3 folder of a home of its own, where Ardour
// keeps its caches and settings.
class Vst3InArdour : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kScanner) || !fs::exists(kArdourLua)) GTEST_SKIP() << "Debian's ardour is not installed";
        fs::create_directories(folder.file("vst3"));
        fs::copy(vst3BundlePath(), bundle, fs::copy_options::recursive);
        // Ardour takes a bundle for changed, to be scanned again before use
        // (which ardour7-lua does not do), unless its cache is newer; the
        // scanner writes the cache's time in whole seconds. An hour older
        // copy leaves no doubt.
        std::vector<fs::path> paths = {bundle};
        for (const auto& entry : fs::recursive_directory_iterator(bundle)) paths.push_back(entry.path());
        for (const fs::path& path : paths) fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
    }

    // program with our home and VST 3 folder, at most a minute.
    ProgramResult run(const std::string& program, std::vector<std::string> args) {
        const std::string home = folder.file("home");
        std::vector<std::string> all = {"60",
                                        "/usr/bin/env",
                                        "HOME=" + home,
                                        "XDG_CACHE_HOME=" + home + "/.cache",
                                        "XDG_CONFIG_HOME=" + home + "/.config",
                                        "XDG_DATA_HOME=" + home + "/.local/share",
                                        "VST3_PATH=" + folder.file("vst3"),
                                        "LD_LIBRARY_PATH=/usr/lib/ardour7",
                                        "AMBIVELL_SESSION=" + folder.file("session"),
                                        program};
        all.insert(all.end(), args.begin(), args.end());
        return runProgram("/usr/bin/timeout", all);
    }

    // The lines a script printed for us, without their "ambivell " mark.
    static std::vector<std::string> ours(const std::string& out) {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.compare(0, 9, "ambivell ") == 0) lines.push_back(line.substr(9));
        return lines;
    }

    static std::string script(const char* name) { return std::string(AMBIVELL_TEST_SOURCE_DIR "/") + name; }

    HostFolder folder{"vst3", "ardour", {"home"}};
    const std::string bundle = folder.file("vst3/Ambivell.vst3");
};

TEST_F(Vst3InArdour, ScannerReadsTheClassAndBuses) {
    const ProgramResult scan = run(kScanner, {"-v", "-f", bundle});
    ASSERT_EQ(scan.status, 0) << scan.err;
    const std::string said = scan.out + scan.err;
    EXPECT_EQ(said.find("[ERROR]"), std::string::npos) << said;
    for (const char* line : {"FactoryInfo: 'Corvane Audio DSP'", "Class count: 1",
                             "Class: 0 'Ambivell' 'Audio Module Class'", "Found Plugin: Ambivell"})
        EXPECT_NE(said.find(line), std::string::npos) << line << "\n" << said;

    // What it keeps for Ardour, in its cache.
    std::string cache;
    for (const auto& entry : fs::recursive_directory_iterator(folder.file("home")))
        if (entry.path().extension() == ".v3i") cache = slurp(entry.path().string());
    ASSERT_FALSE(cache.empty()) << "no cache written";
    for (const char* attribute :
         {"uid=\"416D5633436F7276616D626976656C6C\"", "name=\"Ambivell\"", "vendor=\"Corvane Audio DSP\"",
          "category=\"Fx|Spatial|Stereo\"", "version=\"1.0.0\"", "n_inputs=\"2\"", "n_outputs=\"2\"",
          "n_aux_inputs=\"0\"", "n_aux_outputs=\"0\"", "n_midi_inputs=\"0\"", "n_midi_outputs=\"0\""})
        EXPECT_NE(cache.find(attribute), std::string::npos) << attribute << "\n" << cache;
}

TEST_F(Vst3InArdour, ParametersProgramsAndASavedSession) {
    ASSERT_EQ(run(kScanner, {"-q", "-f", bundle}).status, 0);
    const ProgramResult made = run(kArdourLua, {script("ardour_session_create.lua")});
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    // Gain and Bypass are Ardour's controls; the program parameter gives its
    // presets.
    const std::vector<std::string> expected = {
        "name Ambivell",
        "maker Corvane Audio DSP",
        "id 416D5633436F7276616D626976656C6C",
        "parameters 2",
        "parameter 0 Gain 0 1 0.25 false",
        "parameter 1 Bypass 0 1 0 true",
        "preset Es-tereo true",
        "preset Abieeerto true",
        "preset Super-estereo true",
        "preset Mega-estereo true",
        "preset Tu programa false",
        "loaded true",
        "after-program 0.75",
        "saved 0",
    };
    EXPECT_EQ(ours(made.out), expected) << made.out << made.err;

    const ProgramResult reloaded = run(kArdourLua, {script("ardour_session_reload.lua")});
    ASSERT_EQ(reloaded.status, 0) << reloaded.out << reloaded.err;
    EXPECT_EQ(ours(reloaded.out), std::vector<std::string>{"reloaded Ambivell 0.6 1"}) << reloaded.out << reloaded.err;
    // Ardour keeps our state bytes in the session.
    const std::string session = slurp(folder.file("session/ambivell.ardour"));
    EXPECT_NE(session.find("unique-id=\"416D5633436F7276616D626976656C6C\""), std::string::npos);
    EXPECT_NE(session.find("<chunk>"), std::string::npos);
}

}  // namespace
