// The command-line host's batch form on every build (Windows under wine
// too): each output has the bytes that processing its input alone gives, a
// strict CLAP plug-in sees every call on its own thread, and a bad input
// among good ones fails alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/host_folder.h"
#include "tests/support/portable_wav.h"
#include "tests/support/run_program.h"
#include "tests/support/test_plugin.h"

namespace {

// Seen by the programs the test starts; empty removes it.
void setEnvironment(const char* name, const std::string& value) {
#if defined(_WIN32)
    _putenv_s(name, value.c_str());
#else
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
#endif
}

ProgramResult runHost(std::vector<std::string> args, const std::vector<std::string>& options) {
    args.insert(args.begin(), "process");
    args.insert(args.end(), options.begin(), options.end());
    return runProgram(siblingProgram("ambivell-host"), args);
}

struct BatchRun {
    const char* name;
    std::vector<std::string> options;
};

class BatchOutput : public testing::TestWithParam<BatchRun> {};

TEST_P(BatchOutput, EachOutputIsWhatItsInputAloneGives) {
    const BatchRun& run = GetParam();
    HostFolder folder("batch", run.name, {"in/more", "out"});
    const std::vector<std::string> inputs = {folder.file("in/a.wav"), folder.file("in/more/b.wav"),
                                             folder.file("in/c.wav")};
    spill(inputs[0], portableStereoWav(20011));
    spill(inputs[1], portableStereoWav(7000, 17));
    spill(inputs[2], portableStereoWav(40000, 99));

    std::vector<std::string> args = {pluginPath()};
    args.insert(args.end(), inputs.begin(), inputs.end());
    args.insert(args.end(), {"--out-dir", folder.file("out"), "--jobs", "2"});
    const ProgramResult batch = runHost(args, run.options);
    ASSERT_EQ(batch.status, 0) << batch.err;
    EXPECT_EQ(folder.names("out"), (std::vector<std::string>{"a.wav", "b.wav", "c.wav"}));

    for (const std::string name : {"a.wav", "b.wav", "c.wav"}) {
        const std::string input = name == "b.wav" ? folder.file("in/more/b.wav") : folder.file("in/" + name);
        const ProgramResult alone = runHost({pluginPath(), input, folder.file("alone.wav")}, run.options);
        ASSERT_EQ(alone.status, 0) << alone.err;
        EXPECT_TRUE(slurp(folder.file("out/" + name)) == slurp(folder.file("alone.wav"))) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, BatchOutput,
                         testing::Values(BatchRun{"MegaEstereo", {"--program", "Mega-estereo"}},
                                         BatchRun{"DoubleOddBlocksTo16Bit",
                                                  {"--double", "--param", "0.3", "--block", "333", "--sample-type",
                                                   "pcm16"}}),
                         [](const testing::TestParamInfo<BatchRun>& p) { return std::string(p.param.name); });

// A CLAP plug-in that refuses whatever comes on the wrong thread: workers
// process, the batch's main thread activates and deactivates every file.
TEST(Batch, KeepsTheClapThreadRulesOfAStrictPlugIn) {
    HostFolder folder("batch", "strict-clap", {"in/more", "out"});
    const std::string plugin = programDirectory() + "strict_threads.clap";
    const std::vector<uint32_t> lengths = {20011, 7000, 40000, 333, 12345};
    std::vector<std::string> args = {plugin};
    for (size_t i = 0; i < lengths.size(); ++i) {
        args.push_back(folder.file("in/" + std::to_string(i) + ".wav"));
        spill(args.back(), portableStereoWav(lengths[i], static_cast<uint32_t>(i + 1)));
    }
    const std::vector<std::string> options = {"--param", "0.5", "--block", "1000"};
    std::vector<std::string> batchArgs = args;
    batchArgs.insert(batchArgs.end(), {"--out-dir", folder.file("out"), "--jobs", "3"});
    const ProgramResult batch = runHost(batchArgs, options);
    ASSERT_EQ(batch.status, 0) << batch.err;
    ASSERT_EQ(folder.names("out"), (std::vector<std::string>{"0.wav", "1.wav", "2.wav", "3.wav", "4.wav"}));

    for (size_t i = 0; i < lengths.size(); ++i) {
        const std::string name = std::to_string(i) + ".wav";
        const ProgramResult alone = runHost({plugin, args[i + 1], folder.file("alone.wav")}, options);
        ASSERT_EQ(alone.status, 0) << alone.err;
        const std::string bytes = slurp(folder.file("alone.wav"));
        EXPECT_GT(bytes.size(), lengths[i] * 8u);
        EXPECT_TRUE(slurp(folder.file("out/" + name)) == bytes) << name;
    }
}

// The strict plug-in asks for the main thread from its audio thread on every
// file; alone or in a batch, the host answers each request once, on the main
// thread, before the plug-in is deactivated or destroyed.
TEST(Batch, AnswersEveryRequestForTheMainThread) {
    HostFolder folder("batch", "main-thread-requests", {"in", "out"});
    const std::string plugin = programDirectory() + "strict_threads.clap";
    const std::string report = folder.file("report.txt");
    setEnvironment("STRICT_THREADS_REPORT", report);
    struct Run {
        std::vector<std::string> args;
        int instances;
        int asked;  // in all instances together
    };
    std::vector<std::string> batch = {plugin};
    for (int i = 0; i < 4; ++i) {
        batch.push_back(folder.file("in/" + std::to_string(i) + ".wav"));
        spill(batch.back(), portableStereoWav(30000 + 1000 * static_cast<uint32_t>(i), static_cast<uint32_t>(i + 3)));
    }
    batch.insert(batch.end(), {"--out-dir", folder.file("out"), "--jobs", "2"});
    const Run runs[] = {{{plugin, batch[1], folder.file("alone.wav")}, 1, 1}, {batch, 2, 4}};
    for (const Run& run : runs) {
        spill(report, "");
        const ProgramResult result = runHost(run.args, {"--block", "512"});
        ASSERT_EQ(result.status, 0) << result.err;
        // One line per instance, each of which processed a file at least.
        std::istringstream lines(slurp(report));
        int asked = 0, instances = 0;
        for (std::string line; std::getline(lines, line); ++instances) {
            int a = -1, answered = -1;
            ASSERT_EQ(std::sscanf(line.c_str(), "asked %d, answered %d", &a, &answered), 2) << line;
            EXPECT_EQ(answered, a) << line;
            asked += a;
        }
        EXPECT_EQ(instances, run.instances);
        EXPECT_EQ(asked, run.asked);
    }
    setEnvironment("STRICT_THREADS_REPORT", "");
}

TEST(Batch, ABadInputFailsAloneAndTheRestIsWritten) {
    HostFolder folder("batch", "bad-among-good", {"in/more", "out"});
    spill(folder.file("in/a.wav"), portableStereoWav(3000));
    spill(folder.file("in/bad.wav"), "this is no audio file\n");
    spill(folder.file("in/c.wav"), portableStereoWav(5000, 5));

    const ProgramResult result = runHost({pluginPath(), folder.file("in/a.wav"), folder.file("in/bad.wav"),
                                          folder.file("in/c.wav"), "--out-dir", folder.file("out")},
                                         {});
    EXPECT_EQ(result.status, 4) << result.err;
    EXPECT_EQ(folder.names("out"), (std::vector<std::string>{"a.wav", "c.wav"}));
}

// Names that differ in case only are one file on Windows, two elsewhere.
TEST(Batch, NamesDifferingInCaseOnlyAreOneOutputOnWindows) {
    HostFolder folder("batch", "case", {"in/more", "out"});
    spill(folder.file("in/Take.wav"), portableStereoWav(1000));
    spill(folder.file("in/more/take.wav"), portableStereoWav(1000, 3));

    const ProgramResult result = runHost(
        {pluginPath(), folder.file("in/Take.wav"), folder.file("in/more/take.wav"), "--out-dir", folder.file("out")},
        {});
#if defined(_WIN32)
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(folder.names("out"), std::vector<std::string>{});
#else
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(folder.names("out"), (std::vector<std::string>{"Take.wav", "take.wav"}));
#endif
}

}  // namespace
