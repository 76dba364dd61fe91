// ambivell-host with bad input: each case gets its message, its exit status,
// and leaves the folder as it was (no partial output, an existing output
// untouched, no temporary file).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "tests/support/audio_fixture.h"
#include "tests/support/cli_paths.h"
#include "tests/support/endless_input.h"
#include "tests/support/eventually.h"

namespace {

// These bytes are no audio, so a host that wrote even part of a result over out.wav would change
// them; the tests compare the file with this text byte for byte.
constexpr const char* kOldOutput = "the previous output";

// One run of the host and what it must answer. Both args and message go through expand(), so a
// case can name scratch paths that exist only once its test runs.
struct ErrorCase {
    const char* name;
    // {plugin}, {dir}, {in} (a good stereo file), {out} (an existing output)
    // and {fixtures} are replaced.
    std::vector<std::string> args;
    // In the table the status tells which part was at fault: 2 the command line, 3 the plug-in, 4
    // the input, 5 the output.
    int status;
    // Searched for inside the host's error text, so a case may give just the part that matters, as
    // "block size \"65537\"" does.
    std::string message;
};

// Works on its own copy of arg and swaps each placeholder for its path, wherever it stands in the
// text: "{dir}/./in.wav" becomes the scratch folder's path followed by "/./in.wav".
std::string expand(std::string arg, const ScratchFolder& folder) {
    // The cases put file names straight after {fixtures}, so programDirectory() has to end in a
    // slash; {dir} is followed by a slash written in the case.
    const std::pair<std::string, std::string> names[] = {
        {"{plugin}", pluginPath()},        {"{fixtures}", programDirectory()}, {"{in}", folder.file("in.wav")},
        {"{out}", folder.file("out.wav")}, {"{dir}", folder.path()},
    };
    for (const auto& name : names) {
        // The search starts again from the front after each replacement, which handles a
        // placeholder used twice. A path that itself held the placeholder would keep this loop
        // going for ever.
        for (size_t at; (at = arg.find(name.first)) != std::string::npos;)
            arg.replace(at, name.first.size(), name.second);
    }
    return arg;
}

// Holds no state of its own: the test body builds a new scratch folder for each case, so no case
// sees what another one left.
class BadInput : public testing::TestWithParam<ErrorCase> {};

// Sets up one folder that suits all the cases, notes its state, runs the host once and compares. A
// new case normally needs just a row in kCases, plus a file here if it wants a new kind of input.
TEST_P(BadInput, ClearMessageStatusAndNothingLost) {
    const ErrorCase& c = GetParam();
    ScratchFolder folder;
    writeAudio(folder.file("in.wav"), testSignal(500));
    // Out.wav exists before each run, so the cases that name {out} also show that the host refuses
    // before it touches an earlier result.
    writeBytes(folder.file("out.wav"), kOldOutput);
    AudioData mono;
    mono.channels = 1;
    // One channel, so 100 samples are 100 frames; the surround file below has 600 samples over 6
    // channels, again 100 frames. Both are valid audio, so the channel count is what the host has
    // to object to.
    mono.samples.assign(100, 0.5f);
    writeAudio(folder.file("mono.wav"), mono);
    AudioData surround;
    surround.channels = 6;
    surround.samples.assign(600, 0.1f);
    writeAudio(folder.file("surround.wav"), surround);
    writeBytes(folder.file("text.wav"), "this is no audio file\n");
    // A file that exists but cannot be loaded keeps PluginNoLibrary apart from PluginMissing,
    // where there is no file at all.
    writeBytes(folder.file("text.so"), "this is no library either\n");
    // Nobody holds the other end of this pipe. An ordinary open for reading or writing would wait
    // for a partner, so the host must look at the file's type first; otherwise the case would hang
    // instead of failing.
    ASSERT_EQ(mkfifo(folder.file("pipe.wav").c_str(), 0600), 0);
    // Taken after the last file is made and before the host runs, so a difference later on comes
    // from the host.
    const std::vector<std::string> before = folder.names();
    const std::string inBefore = readBytes(folder.file("in.wav"));

    std::vector<std::string> args;
    // The table is shared and const, so the arguments are expanded into a new list for this
    // folder.
    for (const auto& arg : c.args) args.push_back(expand(arg, folder));
    const ProgramResult result = runHost(args);

    // The checks from here on are EXPECTs: a wrong status does not hide a damaged folder, and one
    // run shows all that went wrong.
    EXPECT_EQ(result.status, c.status) << result.err;
    // Expanded with the same folder as the arguments, so that the paths in the message match those
    // the host was given.
    const std::string message = expand(c.message, folder);
    // Looking backwards from position 0 can match nowhere but at 0, so this is a "starts with"
    // test: nothing may be printed ahead of the error.
    EXPECT_EQ(result.err.rfind("error: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(message), std::string::npos) << "wanted: " << message << "\ngot: " << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
    // Catches a new.wav or new.png that should not have been made as well as a temporary file left
    // behind.
    EXPECT_EQ(folder.names(), before);
    struct stat pipe;
    // The list of names would not show a pipe replaced by a regular file of the same name. The
    // type is asked with stat, as reading the pipe would block.
    EXPECT_TRUE(stat(folder.file("pipe.wav").c_str(), &pipe) == 0 && S_ISFIFO(pipe.st_mode));
    EXPECT_EQ(readBytes(folder.file("out.wav")), kOldOutput);
    // Matters most for the two cases where the output is the input under the same or another
    // spelling: the source must survive.
    EXPECT_EQ(readBytes(folder.file("in.wav")), inBefore);
}

// clang-format off
const ErrorCase kCases[] = {
    // The command line.
    {"NoCommand", {}, 2, "no command given"},
    {"UnknownCommand", {"mangle"}, 2, "unknown command 'mangle'"},
    {"MissingOutput", {"process", "{plugin}", "{in}"}, 2, "process needs PLUGIN IN OUT"},
    {"UnknownOption", {"process", "{plugin}", "{in}", "{out}", "--wide"}, 2, "unknown option --wide"},
    {"OptionWithoutValue", {"process", "{plugin}", "{in}", "{out}", "--param"}, 2, "option --param needs a value"},
    {"ProgramTooHigh", {"process", "{plugin}", "{in}", "{out}", "--program", "8"}, 2,
     "program 8 is out of range: the plug-in has programs 0 to 7"},
    {"ProgramNegative", {"process", "{plugin}", "{in}", "{out}", "--program", "-1"}, 2, "program -1 is out of range"},
    {"ProgramNameUnknown", {"process", "{plugin}", "{in}", "{out}", "--program", "Mega"}, 2,
     "no program named \"Mega\"; the programs are \"Es-tereo\", \"Abieeerto\", \"Super-estereo\", \"Mega-estereo\""},
    {"ParameterAboveOne", {"process", "{plugin}", "{in}", "{out}", "--param", "1.5"}, 2,
     "parameter value 1.5 is out of range: it goes from 0 to 1"},
    {"ParameterNegative", {"process", "{plugin}", "{in}", "{out}", "--param=-0.1"}, 2, "parameter value -0.1 is out of range"},
    {"ParameterNotANumber", {"process", "{plugin}", "{in}", "{out}", "--param", "nan"}, 2,
     "parameter value \"nan\" is not a number"},
    {"BlockZero", {"process", "{plugin}", "{in}", "{out}", "--block", "0"}, 2,
     "block size \"0\" must be a whole number from 1 to 65536"},
    {"BlockTooLarge", {"process", "{plugin}", "{in}", "{out}", "--block", "65537"}, 2, "block size \"65537\""},
    {"UnknownSampleType", {"process", "{plugin}", "{in}", "{out}", "--sample-type", "pcm12"}, 2,
     "unknown sample type \"pcm12\""},
    // The input.
    {"InputMissing", {"process", "{plugin}", "{dir}/none.wav", "{dir}/new.wav"}, 4, "input {dir}/none.wav does not exist"},
    {"InputIsAFolder", {"process", "{plugin}", "{dir}", "{dir}/new.wav"}, 4, "input {dir} is a folder"},
    {"InputNoAudio", {"process", "{plugin}", "{dir}/text.wav", "{dir}/new.wav"}, 4,
     "{dir}/text.wav is no audio file that can be read"},
    {"InputMono", {"process", "{plugin}", "{dir}/mono.wav", "{dir}/new.wav"}, 4,
     "{dir}/mono.wav is mono, not stereo; add --mono"},
    {"InputSixChannels", {"process", "{plugin}", "{dir}/surround.wav", "{dir}/new.wav", "--mono"}, 4,
     "{dir}/surround.wav has 6 channels; only stereo files (2 channels) can be processed"},
    // The output.
    {"OutputIsTheInput", {"process", "{plugin}", "{in}", "{in}"}, 5, "output {in} is the same file as the input {in}"},
    {"OutputIsTheInputByAnotherName", {"process", "{plugin}", "{in}", "{dir}/./in.wav"}, 5, "is the same file as the input"},
    {"OutputFolderMissing", {"process", "{plugin}", "{in}", "{dir}/missing/new.wav"}, 5,
     "cannot write to folder {dir}/missing/: No such file or directory"},
    {"OutputFolderIsAFile", {"process", "{plugin}", "{in}", "{dir}/in.wav/new.wav"}, 5, "cannot write to folder {dir}/in.wav/"},
    {"OutputIsAFolder", {"process", "{plugin}", "{in}", "{dir}"}, 5, "output {dir} is a folder"},
    {"OutputIsAPipe", {"process", "{plugin}", "{in}", "{dir}/pipe.wav"}, 5,
     "output {dir}/pipe.wav is no regular file (a device or a pipe)"},
    {"OutputTypeUnknown", {"process", "{plugin}", "{in}", "{dir}/new.xyz"}, 5, "cannot tell the file type of {dir}/new.xyz"},
    {"OutputTypeCannotHoldSamples", {"process", "{plugin}", "{in}", "{dir}/new.flac", "--sample-type", "float"}, 5,
     "FLAC (Free Lossless Audio Codec) files cannot hold float samples"},
    // The plug-in.
    {"PluginMissing", {"process", "{dir}/none.so", "{in}", "{out}"}, 3, "plug-in {dir}/none.so does not exist"},
    {"PluginNoLibrary", {"process", "{dir}/text.so", "{in}", "{out}"}, 3, "{dir}/text.so is no plug-in library"},
    {"PluginWithoutEntry", {"process", "{fixtures}no_entry_library.so", "{in}", "{out}"}, 3,
     "no_entry_library.so is no VST 2.4 plug-in: it exports neither VSTPluginMain nor main"},
    {"PluginWrongMagic", {"process", "{fixtures}wrong_magic_plugin.so", "{in}", "{out}"}, 3,
     "{fixtures}wrong_magic_plugin.so is no VST 2.4 plug-in: its entry gave a record without the VST magic"},
    {"PluginNoEffect", {"info", "{fixtures}no_effect_plugin.so"}, 3, "{fixtures}no_effect_plugin.so is no VST 2.4 plug-in: its entry gave no effect"},
    {"PluginMono", {"process", "{fixtures}mono_plugin.so", "{in}", "{out}"}, 3,
     "mono_plugin.so has 1 input and 1 output; only effects with 2 inputs and 2 outputs can process stereo files"},
    {"PluginWithoutDoublePrecision", {"process", "{fixtures}single_only_plugin.so", "{in}", "{out}", "--double"}, 3,
     "single_only_plugin.so cannot process in double precision"},
    // The scope.
    {"ScopePictureNotPng", {"scope", "{in}", "{out}"}, 2, "the picture's name {out} must end in .png"},
    {"ScopeInputMono", {"scope", "{dir}/mono.wav", "{dir}/new.png"}, 4, "{dir}/mono.wav is mono, not stereo"},
    {"ScopeSecondInputMissing", {"scope", "{in}", "{dir}/none.wav", "{dir}/new.png"}, 4, "input {dir}/none.wav does not exist"},
    {"ScopeInputIsAPipe", {"scope", "{dir}/pipe.wav", "{dir}/new.png"}, 4,
     "{dir}/pipe.wav is a pipe; the scope reads its inputs twice"},
    {"ScopeFolderMissing", {"scope", "{in}", "{dir}/missing/new.png"}, 5, "cannot write to folder {dir}/missing/"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, BadInput, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ErrorCase>& p) { return std::string(p.param.name); });

// Permissions, with the host run as an unprivileged user when the tests run
// as root (who may read and write anything).
class Permissions : public testing::Test {
protected:
    // Opens the folder and the input to other users, so that a refusal comes from the permission a
    // test takes away and not from how the scratch folder was made.
    void SetUp() override {
        ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
        writeAudio(folder.file("in.wav"), testSignal(500));
        ASSERT_EQ(chmod(folder.file("in.wav").c_str(), 0644), 0);
    }
    // Runs the host with the plug-in and in.wav as the paths it must be able to reach.
    // GTEST_SKIP() leaves just the function it stands in, so this helper cannot end the test; it
    // sets a flag that the test body has to check after the call.
    ProgramResult run(const std::vector<std::string>& args) {
        ProgramResult result = runProgramUnprivileged(hostProgram(), args, {pluginPath(), folder.file("in.wav")});
        if (result.status == kUnreachable) skipped = true;
        return result;
    }
    ScratchFolder folder;
    // googletest builds a new fixture object for each test, so this starts false every time.
    bool skipped = false;
};

TEST_F(Permissions, UnreadableInputIsSaidSo) {
    // Mode 0 shuts out the owner too, but not root, which is why the host must run unprivileged
    // here.
    ASSERT_EQ(chmod(folder.file("in.wav").c_str(), 0), 0);
    // Calls the runner directly, because run() lists in.wav among the paths to be reached and this
    // test has just made it unreadable.
    const ProgramResult result = runProgramUnprivileged(
        hostProgram(), {"process", pluginPath(), folder.file("in.wav"), folder.file("out.wav")}, {pluginPath()});
    if (result.status == kUnreachable) GTEST_SKIP() << "the build folder is out of an unprivileged user's reach";
    EXPECT_EQ(result.status, 4);
    EXPECT_NE(result.err.find("error: cannot read input " + folder.file("in.wav") + ": Permission denied"),
              std::string::npos)
        << result.err;
    // Neither out.wav nor a temporary file may have been started when the input fails to open.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"in.wav"}));
}

TEST_F(Permissions, ReadOnlyFolderLeavesNothingAndTheOldOutputIntact) {
    ASSERT_EQ(mkdir(folder.file("locked").c_str(), 0755), 0);
    writeBytes(folder.file("locked/out.wav"), kOldOutput);
    // Locked after the old output is written, since afterwards no entry can be added. Mode 0555
    // leaves the folder readable and out.wav's own mode alone, so the refusal is about the folder,
    // where the temporary file would have to go.
    ASSERT_EQ(chmod(folder.file("locked").c_str(), 0555), 0);

    const ProgramResult result = run({"process", pluginPath(), folder.file("in.wav"), folder.file("locked/out.wav")});
    if (skipped) GTEST_SKIP() << "the build folder is out of an unprivileged user's reach";
    EXPECT_EQ(result.status, 5);
    EXPECT_NE(result.err.find("cannot write to folder " + folder.file("locked/") + ": Permission denied"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(readBytes(folder.file("locked/out.wav")), kOldOutput);
    // Without write permission on the folder its entries cannot be removed, so it is given back
    // before the test ends.
    chmod(folder.file("locked").c_str(), 0755);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"in.wav", "locked"}));
}

// Ctrl-C in the middle of a file: the input comes through a pipe that never
// ends while the host reads it, so the host is sure to be mid-way when
// interrupted and can only stop because of the interruption.
TEST(Interruption, CtrlCRemovesTheTemporaryFileAndKeepsTheOldOutput) {
    ScratchFolder folder;
    writeBytes(folder.file("out.wav"), kOldOutput);
    EndlessInput input(folder.file("pipe.wav"));

    // The host runs beside the test, so its output goes to files that are read after it ends; both
    // appear in the final list of names.
    const int pid =
        startProgram(hostProgram(), {"process", pluginPath(), folder.file("pipe.wav"), folder.file("out.wav")},
                     folder.file("stdout"), folder.file("stderr"));
    // Comes after the host is started, which is the reader that the pipe needs before data can
    // flow.
    input.start();
    // Waits for the temporary file beside the output: from then on there is something to clean up.
    // An EXPECT, so that after a failed wait the test still interrupts the host and collects it.
    EXPECT_TRUE(eventually([&] {
        for (const auto& name : folder.names())
            if (name.rfind(".out.wav.part-", 0) == 0) return true;
        return false;
    }));
    // SIGINT is the signal a terminal sends for Ctrl-C.
    kill(pid, SIGINT);
    // Data keeps coming after the signal, so the host is not left waiting in a read. The call
    // succeeds when the host closes its end of the pipe.
    EXPECT_TRUE(input.feedUntilClosed()) << "the host read the whole input";
    const int status = waitProgram(pid);

    // 130 is 128 + 2, the shells' convention for a program ended by SIGINT, whose number is 2.
    EXPECT_EQ(status, 130);
    EXPECT_NE(
        readBytes(folder.file("stderr")).find("error: interrupted; " + folder.file("out.wav") + " was not written"),
        std::string::npos)
        << readBytes(folder.file("stderr"));
    EXPECT_EQ(readBytes(folder.file("out.wav")), kOldOutput);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"out.wav", "pipe.wav", "stderr", "stdout"}));
}

}  // namespace
