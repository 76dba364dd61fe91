// ambivell-host on the VST 3 bundle, on every build (Windows under wine
// too): the same input through Ambivell.vst3 and through the VST 2.4
// library gives the same bytes, one file at a time and in a batch, with
// programs chosen from the program list and the parameter as a queue point;
// info reports the class, buses, programs and parameters; options with no
// VST 3 meaning and broken bundles are refused and leave nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/cli_paths.h"
#include "tests/support/host_folder.h"
#include "tests/support/portable_wav.h"
#include "tests/host/refusal_runs.h"
#include "tests/host/same_bytes_runs.h"
#include "host/vst3/vst3_module.h"

namespace {

namespace fs = std::filesystem;

class Vst3SameBytes : public testing::TestWithParam<SameRun> {};

TEST_P(Vst3SameBytes, OneFileThroughEitherFormat) {
    ProgramResult vstRun, formatRun;
    expectSameBytesForOneFile("vst3", vst3BundleFile(), GetParam(), &vstRun, &formatRun);
    if (HasFatalFailure()) return;
#if !defined(_WIN32)
    EXPECT_NE(formatRun.out.find("Ambivell (VST 3 plug-in)"), std::string::npos) << formatRun.out;
#endif
}

TEST_P(Vst3SameBytes, BatchThroughEitherFormat) { expectSameBytesForBatch("vst3", vst3BundleFile(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Runs, Vst3SameBytes,
                         testing::Values(SameRun{"Defaults", {}}, SameRun{"MegaEstereo", {"--program", "Mega-estereo"}},
                                         SameRun{"ParameterAlone", {"--param", "0.9"}},
                                         SameRun{"ProgramThenParameterOddBlocksTo24Bit",
                                                 {"--program", "1", "--param", "0.6", "--block", "333", "--sample-type",
                                                  "pcm24"}}),
                         sameRunName);

TEST(Vst3Info, ReportsTheClassBusesProgramsAndParameters) {
    const ProgramResult result = runHost({"info", vst3BundleFile()});
    ASSERT_EQ(result.status, 0) << result.err;
#if !defined(_WIN32)
    for (const char* line :
         {"format:      VST 3", "name:        Ambivell\n", "vendor:      Corvane Audio DSP\n",
          "class id:    416D5633436F7276616D626976656C6C\n", "version:     1.0.0\n", "Fx|Spatial|Stereo",
          "editor:      X11EmbedWindowID, 237 x 305\n", "programs:    4\n", "  3  Mega-estereo\n",
          "  0  Input  (2 channels, main)\n", "  0  Output  (2 channels, main)\n", "parameters:  3\n",
          "  0  Gain = -12.0412 dB  (value 0.25, id 0, default 0.25, automatable)\n",
          "  1  Bypass = Off  (value 0, id 1, default 0, 1 step, automatable, bypass)\n",
          "  2  Program = Es-tereo  (value 0, id 2, default 0, 3 steps, automatable, list, program "
          "change)\n"}) {
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
    }
    // A trailing separator names the same bundle.
    EXPECT_EQ(runHost({"info", vst3BundleFile() + "/"}).out, result.out);
#endif
}

class Vst3Refusals : public testing::TestWithParam<Refusal> {};

TEST_P(Vst3Refusals, ClearMessageStatusAndNothingWritten) {
    const Refusal& c = GetParam();
    HostFolder folder("vst3", c.name, {"vst3", "Broken.vst3", "Hollow.vst3/Contents"});
    spill(folder.file("in.wav"), portableStereoWav(500));
    // A bundle whose binary is no library, and one without a binary.
    const std::string binary = Vst3Module::binaryIn(folder.file("Broken.vst3"));
    fs::create_directories(fs::path(binary).parent_path());
    spill(binary, "this is no library\n");
    expectRefusal(c, folder,
                  {{"{vst3}", vst3BundleFile()}, {"{in}", folder.file("in.wav")}, {"{dir}", folder.file("")}}, "vst3");
}

const Refusal kRefusals[] = {
    {"Double",
     {"process", "{vst3}", "{in}", "{dir}vst3/out.wav", "--double"},
     2,
     "--double is for VST 2.4 plug-ins (their double-precision processing); {vst3} is a VST 3 plug-in"},
    {"DoubleInABatch",
     {"process", "{vst3}", "{in}", "--out-dir", "{dir}vst3", "--double"},
     2,
     "--double is for VST 2.4 plug-ins"},
    {"Headless",
     {"snapshot", "{vst3}", "{dir}vst3/editor.png", "--headless"},
     2,
     "--headless is for VST 2.4 plug-ins built with our headless platform; {vst3} is a VST 3 plug-in"},
    // The program list holds the four named programs.
    {"ProgramOutOfTheList",
     {"process", "{vst3}", "{in}", "{dir}vst3/out.wav", "--program", "4"},
     2,
     "program 4 is out of range: the VST 3 plug-in has programs 0 to 3"},
    {"ProgramNameNotInTheList",
     {"process", "{vst3}", "{in}", "{dir}vst3/out.wav", "--program", "Tu programa 5"},
     2,
     "no program named \"Tu programa 5\"; the VST 3 plug-in's programs are \"Es-tereo\", \"Abieeerto\", "
     "\"Super-estereo\", \"Mega-estereo\""},
    {"ParameterOutOfRange",
     {"snapshot", "{vst3}", "{dir}vst3/editor.png", "--param", "1.5"},
     2,
     "parameter value 1.5 is out of range: it goes from 0 to 1"},
    {"BinaryIsNoLibrary", {"info", "{dir}Broken.vst3"}, 3, "{dir}Broken.vst3 is no usable VST 3 plug-in: "},
    {"NoBinary", {"info", "{dir}Hollow.vst3"}, 3, "{dir}Hollow.vst3 is no usable VST 3 plug-in: "},
    {"ScaleNotANumber",
     {"snapshot", "{vst3}", "{dir}vst3/editor.png", "--scale", "nan"},
     2,
     "scale \"nan\" is not a number"},
    // Refused before the bundle is opened.
    {"ScaleBelowOneOfABrokenBundle",
     {"snapshot", "{dir}Broken.vst3", "{dir}vst3/editor.png", "--scale", "0.5"},
     2,
     "scale 0.5 is out of range: it goes from 1 to 4"},
    {"FolderThatIsNoBundle",
     {"info", "{dir}vst3"},
     3,
     "plug-in {dir}vst3 is a folder, not a VST 3 bundle (whose name ends in .vst3)"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Vst3Refusals, testing::ValuesIn(kRefusals), refusalName);

}  // namespace
