// ambivell-host process with many inputs (--out-dir): each bad input gets its
// message and status while the good ones are written, the worst status is
// the program's, and no temporary file is ever left behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "tests/support/audio_fixture.h"
#include "host/cli/commands/progress_bar.h"
#include "tests/support/cli_paths.h"
#include "tests/support/endless_input.h"
#include "tests/support/eventually.h"

namespace {

constexpr const char* kOldOutput = "the previous output";

// Every file and folder below root, as paths relative to it, sorted.
std::vector<std::string> tree(const std::string& root) {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        paths.push_back(std::filesystem::relative(entry.path(), root).string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string expand(std::string text, const ScratchFolder& folder) {
    const std::pair<std::string, std::string> names[] = {
        {"{plugin}", pluginPath()}, {"{out}", folder.file("out")}, {"{dir}", folder.path()}};
    for (const auto& name : names) {
        for (size_t at; (at = text.find(name.first)) != std::string::npos;)
            text.replace(at, name.first.size(), name.second);
    }
    return text;
}

struct BatchCase {
    const char* name;
    std::vector<std::string> args;  // after "process"; {plugin}, {dir} and {out} replaced
    int status;
    std::vector<std::string> errors;   // each found in what the host says on stderr
    std::string summary;               // found on stdout; empty: nothing on stdout
    std::vector<std::string> written;  // the files the run adds below {dir}
    bool asUnprivilegedUser = false;   // permissions must apply (root reads anything)
};

class BatchBadInput : public testing::TestWithParam<BatchCase> {
protected:
    // a.wav, b.wav, e.wav and sub/{a,c}.wav are good; out/ holds an old
    // mono.wav, which a failing mono input must leave alone, and a folder
    // e.wav where e.wav's output would go.
    void SetUp() override {
        for (const char* name : {"a.wav", "b.wav", "e.wav", "locked.wav"})
            writeAudio(folder.file(name), testSignal(700));
        AudioData mono;
        mono.channels = 1;
        mono.samples.assign(300, 0.25f);
        writeAudio(folder.file("mono.wav"), mono);
        writeBytes(folder.file("text.wav"), "this is no audio file\n");
        for (const char* name : {"sub", "out", "out/e.wav", "readonly"})
            ASSERT_EQ(mkdir(folder.file(name).c_str(), 0755), 0);
        for (const char* name : {"sub/a.wav", "sub/c.wav"}) writeAudio(folder.file(name), testSignal(300));
        writeBytes(folder.file("out/mono.wav"), kOldOutput);
        // Reachable and writable for the unprivileged user, but for the
        // locked input and the read-only folder.
        ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
        ASSERT_EQ(chmod(folder.file("out").c_str(), 0777), 0);
        ASSERT_EQ(chmod(folder.file("locked.wav").c_str(), 0), 0);
        ASSERT_EQ(chmod(folder.file("readonly").c_str(), 0555), 0);
    }
    ScratchFolder folder;
};

TEST_P(BatchBadInput, EachFailureSaidTheOthersWrittenNothingLeftBehind) {
    const BatchCase& c = GetParam();
    const std::vector<std::string> before = tree(folder.path());
    std::vector<std::string> args = {"process"};
    for (const auto& arg : c.args) args.push_back(expand(arg, folder));

    const ProgramResult result = c.asUnprivilegedUser
                                     ? runProgramUnprivileged(hostProgram(), args, {pluginPath(), folder.path()})
                                     : runHost(args);
    if (c.asUnprivilegedUser && result.status == kUnreachable)
        GTEST_SKIP() << "the build folder is out of an unprivileged user's reach";

    EXPECT_EQ(result.status, c.status) << result.err;
    for (const auto& error : c.errors) {
        const std::string wanted = "error: " + expand(error, folder);
        EXPECT_NE(result.err.find(wanted), std::string::npos) << "wanted: " << wanted << "\ngot: " << result.err;
    }
    if (c.summary.empty()) {
        EXPECT_EQ(result.out, "");
    } else {
        EXPECT_NE(result.out.find(expand(c.summary, folder)), std::string::npos) << result.out;
    }
    std::vector<std::string> after = before;
    after.insert(after.end(), c.written.begin(), c.written.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(tree(folder.path()), after);
    EXPECT_EQ(readBytes(folder.file("out/mono.wav")), kOldOutput);
    for (const auto& path : c.written) EXPECT_EQ(readAudio(folder.file(path)).channels, 2) << path;
}

// clang-format off
const BatchCase kCases[] = {
    {"MissingInputAmongGoodOnes",
     {"{plugin}", "{dir}/a.wav", "{dir}/none.wav", "{dir}/b.wav", "--out-dir", "{out}"},
     4,
     {"{dir}/none.wav: input {dir}/none.wav does not exist (status 4)"},
     "2 of 3 files written to {out} in ",
     {"out/a.wav", "out/b.wav"}},
    {"MonoInputKeepsTheOldOutput",
     {"{plugin}", "{dir}/mono.wav", "{dir}/a.wav", "--out-dir", "{out}", "--jobs", "1"},
     4,
     {"{dir}/mono.wav: {dir}/mono.wav is mono, not stereo; add --mono"},
     "1 failed: {dir}/mono.wav (4); exit status 4",
     {"out/a.wav"}},
    {"UnreadableInput",
     {"{plugin}", "{dir}/locked.wav", "{dir}/a.wav", "--out-dir", "{out}"},
     4,
     {"{dir}/locked.wav: cannot read input {dir}/locked.wav: Permission denied (status 4)"},
     "1 of 2 files written",
     {"out/a.wav"},
     true},
    {"NoAudioAmongGoodOnes",
     {"{plugin}", "{dir}/a.wav", "{dir}/text.wav", "{dir}/b.wav", "{dir}/sub/c.wav", "--out-dir", "{out}", "--jobs", "2"},
     4,
     {"{dir}/text.wav: {dir}/text.wav is no audio file that can be read"},
     "3 of 4 files written",
     {"out/a.wav", "out/b.wav", "out/c.wav"}},
    {"TheWorstStatusWins",
     {"{plugin}", "{dir}/mono.wav", "{dir}/e.wav", "{dir}/a.wav", "--out-dir", "{out}"},
     5,
     {"{dir}/mono.wav: {dir}/mono.wav is mono", "{dir}/e.wav: output {out}/e.wav is a folder (status 5)"},
     "1 of 3 files written",
     {"out/a.wav"}},
    {"OutputOverItsOwnInput",
     {"{plugin}", "{dir}/a.wav", "{dir}/sub/c.wav", "--out-dir", "{dir}"},
     5,
     {"{dir}/a.wav: output {dir}/a.wav is the same file as the input {dir}/a.wav"},
     "1 of 2 files written to {dir}",
     {"c.wav"}},
    // Refused before anything starts.
    {"DuplicateOutputNames",
     {"{plugin}", "{dir}/a.wav", "{dir}/b.wav", "{dir}/sub/a.wav", "--out-dir", "{out}"},
     2,
     {"{dir}/a.wav and {dir}/sub/a.wav would both be written as {out}/a.wav"},
     "",
     {}},
    {"ReadOnlyFolder",
     {"{plugin}", "{dir}/a.wav", "{dir}/b.wav", "--out-dir", "{dir}/readonly"},
     5,
     {"cannot write to folder {dir}/readonly/: Permission denied"},
     "",
     {},
     true},
    {"OutputFolderMissing", {"{plugin}", "{dir}/a.wav", "--out-dir", "{dir}/none"}, 5,
     {"output folder {dir}/none does not exist"}, "", {}},
    {"OutputFolderIsAFile", {"{plugin}", "{dir}/a.wav", "--out-dir", "{dir}/b.wav"}, 5,
     {"output folder {dir}/b.wav is not a folder"}, "", {}},
    {"NoInputs", {"{plugin}", "--out-dir", "{out}"}, 2, {"process needs PLUGIN IN... --out-dir DIR"}, "", {}},
    {"JobsZero", {"{plugin}", "{dir}/a.wav", "--out-dir", "{out}", "--jobs", "0"}, 2,
     {"jobs \"0\" must be a whole number from 1 to 256"}, "", {}},
    {"JobsWithoutOutputFolder", {"{plugin}", "{dir}/a.wav", "{out}/a.wav", "--jobs", "2"}, 2,
     {"--jobs goes with --out-dir DIR"}, "", {}},
    {"UnknownSampleType", {"{plugin}", "{dir}/a.wav", "--out-dir", "{out}", "--sample-type", "pcm12"}, 2,
     {"unknown sample type \"pcm12\""}, "", {}},
    {"ProgramOutOfRange", {"{plugin}", "{dir}/a.wav", "--out-dir", "{out}", "--program", "8"}, 2,
     {"program 8 is out of range"}, "", {}},
    {"PluginMissing", {"{dir}/none.so", "{dir}/a.wav", "--out-dir", "{out}"}, 3,
     {"plug-in {dir}/none.so does not exist"}, "", {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, BatchBadInput, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BatchCase>& p) { return std::string(p.param.name); });

// Ctrl-C while two workers are each in the middle of a file: the inputs come
// through pipes the test holds open, and a third input waits its turn. The
// strict CLAP plug-in also sees its deactivation on the main thread.
class BatchCtrlC : public testing::TestWithParam<const char*> {
protected:
    static std::string plugin() {
        return GetParam() == std::string("vst") ? pluginPath() : programDirectory() + "strict_threads.clap";
    }
};

TEST_P(BatchCtrlC, CtrlCStopsEveryWorkerAndLeavesNoTemporaryFile) {
    ScratchFolder folder;
    writeAudio(folder.file("waiting.wav"), testSignal(500));
    ASSERT_EQ(mkdir(folder.file("out").c_str(), 0755), 0);
    writeBytes(folder.file("out/one.wav"), kOldOutput);
    EndlessInput one(folder.file("one.wav")), two(folder.file("two.wav"));

    const int pid = startProgram(hostProgram(),
                                 {"process", plugin(), folder.file("one.wav"), folder.file("two.wav"),
                                  folder.file("waiting.wav"), "--out-dir", folder.file("out"), "--jobs", "2"},
                                 folder.file("stdout"), folder.file("stderr"));
    one.start();
    two.start();
    // Both workers have begun writing their files.
    EXPECT_TRUE(eventually([&] {
        size_t temporaries = 0;
        for (const auto& name : tree(folder.file("out"))) temporaries += name.find(".part-") != std::string::npos;
        return temporaries == 2;
    }));
    kill(pid, SIGINT);
    // Each worker reads on until it sees the interruption.
    bool oneClosed = false;
    std::thread feeder([&] { oneClosed = one.feedUntilClosed(); });
    EXPECT_TRUE(two.feedUntilClosed());
    feeder.join();
    EXPECT_TRUE(oneClosed);
    const int status = waitProgram(pid);

    EXPECT_EQ(status, 130);
    const std::string err = readBytes(folder.file("stderr"));
    for (const char* name : {"one.wav", "two.wav"}) {
        EXPECT_NE(err.find("error: " + folder.file(name) + ": interrupted; " + folder.file("out/") + name +
                           " was not written (status 130)"),
                  std::string::npos)
            << err;
    }
    EXPECT_NE(readBytes(folder.file("stdout")).find("0 of 3 files written to " + folder.file("out") + " in "),
              std::string::npos);
    EXPECT_NE(readBytes(folder.file("stdout")).find("; 1 not started (interrupted); exit status 130"),
              std::string::npos)
        << readBytes(folder.file("stdout"));
    EXPECT_EQ(tree(folder.file("out")), (std::vector<std::string>{"one.wav"}));
    EXPECT_EQ(readBytes(folder.file("out/one.wav")), kOldOutput);
    EXPECT_EQ(err.find("refused"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(PlugIns, BatchCtrlC, testing::Values("vst", "strict_clap"));

// The reader of the report goes away (a pipe into head, closed) while a file
// is under way: the next report line stops the batch as an interruption
// does, with the status of the signal, and the temporary file goes, instead
// of the host being killed with its work half done.
TEST(BatchInterruption, AClosedReportPipeStopsTheBatchCleanly) {
    ScratchFolder folder;
    writeAudio(folder.file("first.wav"), testSignal(500));
    writeAudio(folder.file("short.wav"), testSignal(500));
    const std::string shortWav = readBytes(folder.file("short.wav"));
    ASSERT_EQ(mkdir(folder.file("out").c_str(), 0755), 0);
    for (const char* name : {"report", "second.wav"}) ASSERT_EQ(mkfifo(folder.file(name).c_str(), 0600), 0);
    EndlessInput held(folder.file("held.wav"));

    const int pid = startProgram(hostProgram(),
                                 {"process", pluginPath(), folder.file("held.wav"), folder.file("second.wav"),
                                  folder.file("first.wav"), "--out-dir", folder.file("out"), "--jobs", "3"},
                                 folder.file("report"), folder.file("stderr"));
    FILE* report = fopen(folder.file("report").c_str(), "rb");
    ASSERT_TRUE(report);
    held.start();
    FILE* second = fopen(folder.file("second.wav").c_str(), "wb");
    ASSERT_TRUE(second);
    // The first file is done and reported; then nobody reads any more, and
    // the second file's end has a line to report.
    std::string shown;
    char line[4096];
    while (shown.find("first.wav (") == std::string::npos && fgets(line, sizeof line, report)) shown += line;
    fclose(report);
    ASSERT_EQ(fwrite(shortWav.data(), 1, shortWav.size(), second), shortWav.size());
    fclose(second);
    // The held file, which never ends, is read until the host stops.
    EXPECT_TRUE(held.feedUntilClosed()) << "the host read the whole held input";

    EXPECT_EQ(waitProgram(pid), 128 + SIGPIPE);
    EXPECT_NE(readBytes(folder.file("stderr")).find("error: " + folder.file("held.wav") + ": interrupted; "),
              std::string::npos)
        << readBytes(folder.file("stderr"));
    EXPECT_EQ(tree(folder.file("out")), (std::vector<std::string>{"first.wav", "second.wav"}));
}

// On a terminal: a line for the batch and one per worker's file, all
// cleared at the end; the report goes to stdout as usual. One input comes
// through a pipe that the test holds open until the other file is shown
// finished beside it.
TEST(BatchProgressDisplay, DrawsTheBatchAndItsWorkersOnATerminal) {
    ScratchFolder folder;
    ASSERT_EQ(mkdir(folder.file("out").c_str(), 0755), 0);
    writeAudio(folder.file("full.wav"), testSignal(50000));
    const std::string wav = readBytes(folder.file("full.wav"));
    writeAudio(folder.file("file.wav"), testSignal(20000));
    ASSERT_EQ(mkfifo(folder.file("pipe.wav").c_str(), 0600), 0);
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string terminal = ptsname(master);

    const int pid = startProgram(hostProgram(),
                                 {"process", pluginPath(), folder.file("pipe.wav"), folder.file("file.wav"),
                                  "--out-dir", folder.file("out"), "--jobs", "2"},
                                 folder.file("stdout"), terminal);
    FILE* pipe = fopen(folder.file("pipe.wav").c_str(), "wb");
    ASSERT_TRUE(pipe);
    ASSERT_EQ(fwrite(wav.data(), 1, wav.size() / 2, pipe), wav.size() / 2);
    fflush(pipe);
    std::string shown;
    char buffer[4096];
    auto readShown = [&] {
        pollfd ready = {master, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(kStateBound.count() * 1000)) <= 0) return false;
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) return false;
        shown.append(buffer, static_cast<size_t>(n));
        return true;
    };
    // The file from disk finished while the piped one waits under way, its
    // length known: only then does the pipe get the rest.
    auto waiting = [&] {
        const size_t finished = shown.rfind("%  1 of 2 files");
        return finished != std::string::npos && shown.find(" of 0:01", finished) != std::string::npos;
    };
    while (!waiting() && readShown()) {
    }
    ASSERT_EQ(fwrite(wav.data() + wav.size() / 2, 1, wav.size() - wav.size() / 2, pipe), wav.size() - wav.size() / 2);
    fclose(pipe);
    // Everything the host shows, until it closes the terminal as it ends.
    while (readShown()) {
    }
    EXPECT_EQ(waitProgram(pid), 0);
    close(master);

    EXPECT_NE(shown.find("%  1 of 2 files"), std::string::npos) << shown;
    const size_t workerLine = shown.find("pipe.wav ");
    ASSERT_NE(workerLine, std::string::npos) << shown;
    EXPECT_NE(shown.find(" of 0:01", workerLine), std::string::npos) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 3), "\033[J") << shown;
    const std::string report = readBytes(folder.file("stdout"));
    EXPECT_NE(report.find("done:    " + folder.file("pipe.wav") + " -> " + folder.file("out/pipe.wav")),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("2 of 2 files written"), std::string::npos) << report;
}

// More workers than the terminal has rows for: the lines that fit and a
// count of the others, none wider than the terminal.
TEST(BatchProgressDisplay, FitsASmallTerminal) {
    std::vector<WorkerProgress> workers(10);
    for (size_t i = 0; i < workers.size(); ++i) {
        workers[i].name = "/a/rather/long/folder/name/take" + std::to_string(i) + ".wav";
        workers[i].done = 48000;
        workers[i].total = 96000;
        workers[i].sampleRate = 48000;
    }
    workers[3].name.clear();  // between files
    const std::vector<std::string> lines = BatchProgress::render(4, 1, 20, workers, 50, 6);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(lines[0].find('%') - 3), " 42%  4 of 20 files, 1 failed");
    EXPECT_EQ(lines[1].substr(0, 27), "  ...folder/name/take0.wav ");
    EXPECT_EQ(lines[3], "  and 7 more files under way");  // 9 under way, 2 shown
    for (const auto& line : lines) EXPECT_LE(line.size(), 49u) << line;
}

}  // namespace
