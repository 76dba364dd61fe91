// ambivell-host on the LV2 bundle: the same input through Ambivell.lv2 and
// through the VST 2.4 library gives the same bytes, one file at a time and
// in a batch, with presets chosen by name or by their place in the bundle;
// info reports the plug-in, its ports and its presets as lilv reads them;
// the UI's snapshot is the VST 2.4 editor's picture at scale 1 and 2; options
// with no LV2 meaning and broken bundles are refused and leave nothing
// behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/cli_paths.h"
#include "tests/support/host_folder.h"
#include "tests/support/portable_wav.h"
#include "tests/host/refusal_runs.h"
#include "tests/host/same_bytes_runs.h"

namespace {

namespace fs = std::filesystem;

const std::string kBundle = AMBIVELL_LV2_BUNDLE_PATH;

class Lv2SameBytes : public testing::TestWithParam<SameRun> {};

TEST_P(Lv2SameBytes, OneFileThroughEitherFormat) {
    ProgramResult vstRun, formatRun;
    expectSameBytesForOneFile("lv2", kBundle, GetParam(), &vstRun, &formatRun);
    if (HasFatalFailure()) return;
    EXPECT_NE(formatRun.out.find("Ambivell (LV2 plug-in)"), std::string::npos) << formatRun.out;
}

TEST_P(Lv2SameBytes, BatchThroughEitherFormat) { expectSameBytesForBatch("lv2", kBundle, GetParam()); }

// Presets by number are in the bundle's order, the VST 2.4 programs' order.
INSTANTIATE_TEST_SUITE_P(
    Runs, Lv2SameBytes,
    testing::Values(SameRun{"Defaults", {}}, SameRun{"MegaEstereo", {"--program", "Mega-estereo"}},
                    SameRun{"SecondPresetByNumber", {"--program", "1"}}, SameRun{"ParameterAlone", {"--param", "0.9"}},
                    SameRun{"ProgramThenParameterOddBlocksTo24Bit",
                            {"--program", "2", "--param", "0.6", "--block", "333", "--sample-type", "pcm24"}}),
    sameRunName);

TEST(Lv2Info, ReportsThePluginPortsPresetsAndUi) {
    const ProgramResult result = runHost({"info", kBundle});
    ASSERT_EQ(result.status, 0) << result.err;
    for (const char* line :
         {"format:      LV2\n", "uri:         https://corvane.audio/lv2/ambivell\n", "name:        Ambivell\n",
          "author:      Corvane Audio DSP\n", "binary:      ambivell_dsp.so\n", "features:    none required\n",
          "editor:      X11UI, ambivell_ui.so, scale factor\n", "inputs:      2\n  0  in_left  Left in\n",
          "outputs:     2\n  2  out_left  Left out\n  3  out_right  Right out\n",
          "presets:     4\n  0  Es-tereo  (gain = 0.25)\n  1  Abieeerto  (gain = 0.5)\n"
          "  2  Super-estereo  (gain = 0.75)\n  3  Mega-estereo  (gain = 1)\n",
          "parameters:  1\n  4  Gain = 0.25  (symbol gain, 0 to 1, default 0.25)\n"}) {
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
    }
    // A trailing separator names the same bundle.
    EXPECT_EQ(runHost({"info", kBundle + "/"}).out, result.out);
}

// Another copy of the plug-in where LV2 hosts look cannot stand in for the
// bundle named.
TEST(Lv2Info, ReadsTheBundleNamedAloneWhateverLv2PathHolds) {
    HostFolder folder("lv2", "impostor", {"path/Impostor.lv2"});
    for (const char* ttl : {"manifest.ttl", "presets.ttl"})
        fs::copy_file(fs::path(kBundle) / ttl, fs::path(folder.file("path/Impostor.lv2")) / ttl);
    std::string described = slurp(kBundle + "/ambivell.ttl");
    const std::string name = "doap:name \"Ambivell\"";
    ASSERT_NE(described.find(name), std::string::npos);
    described.replace(described.find(name), name.size(), "doap:name \"Impostor\"");
    spill(folder.file("path/Impostor.lv2/ambivell.ttl"), described);

    const char* given = std::getenv("LV2_PATH");
    const std::string saved = given ? given : "";
    setenv("LV2_PATH", folder.file("path").c_str(), 1);
    const ProgramResult result = runHost({"info", kBundle});
    if (given)
        setenv("LV2_PATH", saved.c_str(), 1);
    else
        unsetenv("LV2_PATH");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("name:        Ambivell\n"), std::string::npos) << result.out;
}

struct SnapshotRun {
    const char* name;
    std::vector<std::string> options;
    const char* editorLine;  // how the LV2 run's report starts
};

class Lv2Snapshot : public testing::TestWithParam<SnapshotRun> {};

// The UI embedded in the host's window, sized by what it asks for, shows
// the VST 2.4 editor's pixels at the same value and scale.
TEST_P(Lv2Snapshot, ShowsTheVstEditorsPicture) {
    const SnapshotRun& run = GetParam();
    HostFolder folder("lv2", std::string("snapshot-") + run.name, {"shots"});
    std::vector<std::string> vst = {"snapshot", pluginPath(), folder.file("shots/vst.png")};
    std::vector<std::string> lv2 = {"snapshot", kBundle, folder.file("shots/lv2.png")};
    vst.insert(vst.end(), run.options.begin(), run.options.end());
    lv2.insert(lv2.end(), run.options.begin(), run.options.end());
    const ProgramResult vstRun = runHostOnItsOwnDisplay(vst);
    ASSERT_EQ(vstRun.status, 0) << vstRun.err;
    const ProgramResult lv2Run = runHostOnItsOwnDisplay(lv2);
    ASSERT_EQ(lv2Run.status, 0) << lv2Run.err;
    EXPECT_EQ(lv2Run.out, std::string(run.editorLine) + "picture: " + folder.file("shots/lv2.png") + "\n");
    EXPECT_TRUE(slurp(folder.file("shots/lv2.png")) == slurp(folder.file("shots/vst.png")));
}

INSTANTIATE_TEST_SUITE_P(
    Scales, Lv2Snapshot,
    testing::Values(SnapshotRun{"Defaults", {}, "editor:  237 x 305, Gain 0.25\n"},
                    SnapshotRun{"MegaEstereoAtScale1",
                                {"--program", "Mega-estereo", "--scale", "1"},
                                "editor:  237 x 305, preset 3 \"Mega-estereo\", Gain 1\n"},
                    SnapshotRun{"ParameterAtScale2",
                                {"--program", "Abieeerto", "--param", "0.6", "--scale", "2"},
                                "editor:  474 x 610 at scale 2, preset 1 \"Abieeerto\", Gain 0.6\n"},
                    SnapshotRun{"AtScale2AndAHalf", {"--scale", "2.5"}, "editor:  593 x 763 at scale 2.5, Gain 0.25\n"},
                    // Taller than the private server's screen, which is made
                    // before the UI tells its size.
                    SnapshotRun{
                        "AtScale4", {"--scale", "4", "--param", "0.3"}, "editor:  948 x 1220 at scale 4, Gain 0.3\n"}),
    [](const testing::TestParamInfo<SnapshotRun>& run) { return std::string(run.param.name); });

class Lv2Refusals : public testing::TestWithParam<Refusal> {};

TEST_P(Lv2Refusals, ClearMessageStatusAndNothingWritten) {
    const Refusal& c = GetParam();
    HostFolder folder("lv2", c.name, {"lv2", "Hollow.lv2", "Broken.lv2"});
    spill(folder.file("in.wav"), portableStereoWav(500));
    // A bundle that describes no plug-in, and one whose binary is no library.
    for (const char* ttl : {"manifest.ttl", "ambivell.ttl", "presets.ttl"})
        fs::copy_file(fs::path(kBundle) / ttl, fs::path(folder.file("Broken.lv2")) / ttl);
    spill(folder.file("Broken.lv2/ambivell_dsp.so"), "this is no library\n");
    expectRefusal(c, folder, {{"{lv2}", kBundle}, {"{in}", folder.file("in.wav")}, {"{dir}", folder.file("")}}, "lv2");
}

const Refusal kRefusals[] = {
    {"Double",
     {"process", "{lv2}", "{in}", "{dir}lv2/out.wav", "--double"},
     2,
     "--double is for VST 2.4 plug-ins (their double-precision processing); {lv2} is an LV2 plug-in"},
    {"Headless",
     {"snapshot", "{lv2}", "{dir}lv2/editor.png", "--headless"},
     2,
     "--headless is for VST 2.4 plug-ins built with our headless platform; {lv2} is an LV2 plug-in, whose editor "
     "opens in an X11 window"},
    {"PresetOutOfTheList",
     {"process", "{lv2}", "{in}", "{dir}lv2/out.wav", "--program", "4"},
     2,
     "program 4 is out of range: the LV2 plug-in has presets 0 to 3"},
    {"PresetNameNotInTheList",
     {"process", "{lv2}", "{in}", "{dir}lv2/out.wav", "--program", "Tu programa 5"},
     2,
     "no program named \"Tu programa 5\"; the LV2 plug-in's presets are \"Es-tereo\", \"Abieeerto\", "
     "\"Super-estereo\", \"Mega-estereo\""},
    {"ParameterOutOfRange",
     {"snapshot", "{lv2}", "{dir}lv2/editor.png", "--param", "1.5"},
     2,
     "parameter value 1.5 is out of range: it goes from 0 to 1"},
    {"ParameterNoNumber",
     {"process", "{lv2}", "{in}", "{dir}lv2/out.wav", "--param", "-inf"},
     2,
     "parameter value \"-inf\" is not a number"},
    {"BundleWithoutPlugin", {"info", "{dir}Hollow.lv2"}, 3, "{dir}Hollow.lv2 is no usable LV2 plug-in: "},
    {"BinaryIsNoLibrary",
     {"process", "{dir}Broken.lv2", "{in}", "{dir}lv2/out.wav"},
     3,
     "{dir}Broken.lv2 could not be instantiated at 48000 Hz"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Lv2Refusals, testing::ValuesIn(kRefusals), refusalName);

}  // namespace
