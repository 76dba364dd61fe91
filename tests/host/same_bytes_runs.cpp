/*
 * Runs the host through the VST 2.4 library and through another format's plug-in with equal inputs
 * and options, then compares the files. The VST output is the yardstick, and each format writes to
 * a subfolder of its own, so outputs of equal name stay apart.
 */
#include "tests/host/same_bytes_runs.h"

#include "tests/support/cli_paths.h"
#include "tests/support/host_folder.h"
#include "tests/support/portable_wav.h"

namespace {

std::vector<std::string> joined(std::vector<std::string> args, const std::vector<std::string>& options) {
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

}  // namespace

std::string sameRunName(const testing::TestParamInfo<SameRun>& info) { return info.param.name; }

void expectSameBytesForOneFile(const std::string& format, const std::string& plugin, const SameRun& run,
                               ProgramResult* vstRun, ProgramResult* formatRun) {
    HostFolder folder(format, std::string("one-") + run.name, {"vst", format.c_str()});
    spill(folder.file("in.wav"), portableStereoWav(20011));

    *vstRun =
        runHost(joined({"process", pluginPath(), folder.file("in.wav"), folder.file("vst/out.wav")}, run.options));
    // Leaves only this function: a caller that goes on to use formatRun has to check
    // HasFatalFailure first, since the second run may not have happened.
    ASSERT_EQ(vstRun->status, 0) << vstRun->err;
    *formatRun =
        runHost(joined({"process", plugin, folder.file("in.wav"), folder.file(format + "/out.wav")}, run.options));
    ASSERT_EQ(formatRun->status, 0) << formatRun->err;
    const std::string bytes = slurp(folder.file("vst/out.wav"));
    // Two empty or header-only files would be equal too. 20011 stereo frames take at least 40022
    // bytes even at one byte a sample, and the header comes on top.
    EXPECT_GT(bytes.size(), 20011u * 2);
    EXPECT_TRUE(slurp(folder.file(format + "/out.wav")) == bytes);
}

void expectSameBytesForBatch(const std::string& format, const std::string& plugin, const SameRun& run) {
    HostFolder folder(format, std::string("batch-") + run.name, {"vst", format.c_str()});
    const std::vector<std::string> inputs = {folder.file("a.wav"), folder.file("b.wav"), folder.file("c.wav")};
    spill(inputs[0], portableStereoWav(20011));
    spill(inputs[1], portableStereoWav(7000, 17));
    spill(inputs[2], portableStereoWav(40000, 99));

    // The word picks the plug-in and is also the output folder's name.
    for (const std::string& each : {std::string("vst"), format}) {
        std::vector<std::string> args = {"process", each == "vst" ? pluginPath() : plugin};
        args.insert(args.end(), inputs.begin(), inputs.end());
        args.insert(args.end(), {"--out-dir", folder.file(each), "--jobs", "2"});
        const ProgramResult batch = runHost(joined(args, run.options));
        ASSERT_EQ(batch.status, 0) << each << ": " << batch.err;
    }
    EXPECT_EQ(folder.names(format), (std::vector<std::string>{"a.wav", "b.wav", "c.wav"}));
    for (const std::string name : {"a.wav", "b.wav", "c.wav"})
        EXPECT_TRUE(slurp(folder.file(format + "/" + name)) == slurp(folder.file("vst/" + name))) << name;
}
