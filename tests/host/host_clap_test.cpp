// ambivell-host on the CLAP file, on every build (Windows under wine too):
// the same input through Ambivell.clap and through the VST 2.4 library gives
// the same bytes, one file at a time and in a batch; info reports a CLAP
// plug-in; options with no CLAP meaning are refused and leave nothing behind.
#include <gtest/gtest.h>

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

// The fixture adds no state of its own. It only ties the two tests below to one list of runs, so
// each SameRun is tried both as a single file and as a batch.
class SameBytes : public testing::TestWithParam<SameRun> {};

TEST_P(SameBytes, OneFileThroughEitherFormat) {
    ProgramResult vstRun, formatRun;
    expectSameBytesForOneFile("clap", clapPluginFile(), GetParam(), &vstRun, &formatRun);
    // A fatal failure inside the helper returns from the helper only, not from this test. Without
    // this check the test would go on to read reports that may never have been filled in.
    if (HasFatalFailure()) return;
#if !defined(_WIN32)
    // Equal bytes would also come from running one format twice, so each report must name the
    // format it was meant to load.
    EXPECT_NE(formatRun.out.find("Ambivell (CLAP plug-in)"), std::string::npos) << formatRun.out;
    EXPECT_NE(vstRun.out.find("Ambivell (VST 2.4 plug-in)"), std::string::npos) << vstRun.out;
#endif
}

TEST_P(SameBytes, BatchThroughEitherFormat) { expectSameBytesForBatch("clap", clapPluginFile(), GetParam()); }

// Three runs times two tests make six. The last run combines a preset chosen by number, a
// parameter value on top of it, blocks of 333 frames and a change of sample type.
INSTANTIATE_TEST_SUITE_P(Runs, SameBytes,
                         testing::Values(SameRun{"Defaults", {}}, SameRun{"MegaEstereo", {"--program", "Mega-estereo"}},
                                         SameRun{"ProgramThenParameterOddBlocksTo24Bit",
                                                 {"--program", "1", "--param", "0.6", "--block", "333", "--sample-type",
                                                  "pcm24"}}),
                         sameRunName);

TEST(ClapInfo, ReportsACLAPPlugInWithItsPresetsAndParameter) {
    const ProgramResult result = runHost({"info", clapPluginFile()});
    ASSERT_EQ(result.status, 0) << result.err;
#if !defined(_WIN32)
    // Each text is looked up on its own, so their order in the report is not checked. "CLAP 1."
    // stops before the minor version, which may change. The gain line ties both units together: 20
    // * log10(0.25) is -12.0412 dB.
    for (const char* line : {"format:      CLAP 1.", "name:        Ambivell", "id:          com.corvane.ambivell",
                             "presets:     4", "  3  Mega-estereo", "  0  Stereo In  (2 channels, stereo, main)",
                             "  0  Gain = -12.0412 dB  (value 0.25, 0 to 1"}) {
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
    }
    // The same command on the VST 2.4 library must name that format, so the CLAP line above cannot
    // be a fixed text.
    EXPECT_NE(runHost({"info", pluginPath()}).out.find("format:      VST 2.4\n"), std::string::npos);
#endif
}

class ClapRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(ClapRefusals, ClearMessageStatusAndNothingWritten) {
    const Refusal& c = GetParam();
    HostFolder folder("clap", c.name, {"vst", "clap"});
    spill(folder.file("in.wav"), portableStereoWav(500));
    // Plain text under a .clap name, for the NoLibrary case: the extension fits but the content
    // cannot be loaded.
    spill(folder.file("text.clap"), "this is no library\n");
    // The cases below are static and cannot know the paths, so they use these placeholders in
    // arguments and messages alike. The cases write "{dir}clap/out.wav" with nothing between, so
    // the value of {dir} has to end in a separator.
    expectRefusal(c, folder,
                  {{"{clap}", clapPluginFile()},
                   {"{strict}", programDirectory() + "strict_threads.clap"},
                   {"{in}", folder.file("in.wav")},
                   {"{dir}", folder.file("")}},
                  "clap");
}

// Each row holds a name, the arguments, the exit status and the message expected. Status 2 goes
// with options that are refused, 3 with a plug-in that cannot be loaded or cannot draw as asked:
// scale 4.5 is outside 1 to 4 and gives 2, while scale 2 is in range but refused by the plug-in
// and gives 3.
const Refusal kRefusals[] = {
    {"Double",
     {"process", "{clap}", "{in}", "{dir}clap/out.wav", "--double"},
     2,
     "--double is for VST 2.4 plug-ins (their double-precision processing); {clap} is a CLAP plug-in"},
    {"DoubleInABatch",
     {"process", "{clap}", "{in}", "--out-dir", "{dir}clap", "--double"},
     2,
     "--double is for VST 2.4 plug-ins"},
    {"Headless",
     {"snapshot", "{clap}", "{dir}clap/editor.png", "--headless"},
     2,
     "--headless is for VST 2.4 plug-ins built with our headless platform; {clap} is a CLAP plug-in"},
    // Programs are the CLAP plug-in's presets: the four named programs.
    {"ProgramNoPreset",
     {"process", "{clap}", "{in}", "{dir}clap/out.wav", "--program", "4"},
     2,
     "program 4 is out of range: the CLAP plug-in has presets 0 to 3"},
    {"ProgramNameNoPreset",
     {"process", "{clap}", "{in}", "{dir}clap/out.wav", "--program", "Tu programa 5"},
     2,
     "no program named \"Tu programa 5\"; the CLAP plug-in's presets are \"Es-tereo\", \"Abieeerto\", "
     "\"Super-estereo\", \"Mega-estereo\""},
    {"ParameterOutOfRange",
     {"snapshot", "{clap}", "{dir}clap/editor.png", "--param", "1.5"},
     2,
     "parameter value 1.5 is out of range: it goes from 0 to 1"},
    {"NoLibrary", {"info", "{dir}text.clap"}, 3, "{dir}text.clap is no plug-in library"},
    {"ScaleAboveFour",
     {"snapshot", "{clap}", "{dir}clap/editor.png", "--scale", "4.5"},
     2,
     "scale 4.5 is out of range: it goes from 1 to 4"},
    // An editor of one size, whose set_scale refuses 2.
    {"ScaleRefused",
     {"snapshot", "{strict}", "{dir}clap/editor.png", "--scale", "2"},
     3,
     "{strict} cannot draw its editor at scale 2: its gui's set_scale refused the scale"},
};

#if !defined(_WIN32)
TEST(ClapRefusal, AClapFileWithoutClapEntryIsSaidSo) {
    HostFolder folder("clap", "no-entry", {"vst", "clap"});
    // Unlike text.clap this is a real library, so the host gets past loading and fails on the
    // absent symbol, with a message of its own.
    fs::copy_file(programDirectory() + "no_entry_library.so", folder.file("plain.clap"));
    const ProgramResult result = runHost({"info", folder.file("plain.clap")});
    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.err.find("error: " + folder.file("plain.clap") + " is no CLAP plug-in: it exports no clap_entry"),
              std::string::npos)
        << result.err;
}
#endif

// Every row becomes a test of its own, so a new case needs only a new row. GoogleTest wants the
// names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ClapRefusals, testing::ValuesIn(kRefusals), refusalName);

}  // namespace
