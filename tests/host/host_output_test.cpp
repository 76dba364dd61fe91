// The command-line host gives the same output bytes on every build: Linux
// (libsndfile) and Windows (our own WAV code, under wine, on the DLL). The
// input is the same everywhere; each output's digest is fixed below.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

#include "tests/support/portable_wav.h"
#include "tests/support/run_program.h"
#include "tests/support/test_plugin.h"

namespace {

namespace fs = std::filesystem;

int processId() {
#if defined(_WIN32)
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

uint64_t digest(const std::string& bytes) {
    uint64_t h = 14695981039346656037u;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211u;
    return h;
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct HostRun {
    const char* name;
    std::vector<std::string> options;
    uint64_t digest;
};

class HostOutput : public testing::TestWithParam<HostRun> {};

TEST_P(HostOutput, SameBytesOnEveryBuild) {
    const HostRun& run = GetParam();
    // Unique to this process: other builds may run the same test at once.
    const fs::path folder = fs::temp_directory_path() /
                            ("ambivell-host-output-" + std::string(run.name) + "-" + std::to_string(processId()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    { std::ofstream(folder / "in.wav", std::ios::binary) << portableStereoWav(20011); }
    std::vector<std::string> args = {"process", pluginPath(), (folder / "in.wav").string(),
                                     (folder / "out.wav").string()};
    args.insert(args.end(), run.options.begin(), run.options.end());

    const ProgramResult result = runProgram(siblingProgram("ambivell-host"), args);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(digest(slurp(folder / "out.wav")), run.digest) << std::hex << digest(slurp(folder / "out.wav"));
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, HostOutput,
    testing::Values(
        HostRun{"MegaEstereo", {"--program", "Mega-estereo"}, 0x08e0621b397f932au},
        HostRun{
            "OddBlocksTo24Bit", {"--param", "0.6", "--block", "333", "--sample-type", "pcm24"}, 0x678255acb018ac16u},
        HostRun{"DoubleTo16Bit", {"--double", "--param", "0.3", "--sample-type", "pcm16"}, 0x3d17526540e234a5u},
        HostRun{"DoubleSamples", {"--double", "--sample-type", "double", "--program", "2"}, 0x7e40792d875f12c9u}),
    [](const testing::TestParamInfo<HostRun>& p) { return std::string(p.param.name); });

}  // namespace
