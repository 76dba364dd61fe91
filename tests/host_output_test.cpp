// The command-line host gives the same output bytes on every build: Linux
// (libsndfile) and Windows (our own WAV code, under wine, on the DLL). The
// input is made from integer arithmetic only, so it is the same everywhere;
// each output's digest is fixed below.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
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

#include "run_program.h"
#include "test_plugin.h"

namespace {

namespace fs = std::filesystem;

int processId() {
#if defined(_WIN32)
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

void put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A stereo 32-bit float WAV: a noise burst, a slow sweep of panning and
// steps past full scale.
std::string inputFile(uint32_t frames) {
    std::string data;
    uint32_t state = 0x9e3779b9u;
    for (uint32_t i = 0; i < frames; ++i) {
        for (int channel = 0; channel < 2; ++channel) {
            state = state * 1664525u + 1013904223u;
            float v = static_cast<float>(static_cast<int32_t>(state)) * (1.0f / 4294967296.0f);  // +-0.5
            if (channel == 1) v *= static_cast<float>(i % 4096) / 4096.0f;
            if (i % 1500 == 0) v = channel ? -1.25f : 1.5f;
            uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            put(data, bits, 4);
        }
    }
    std::string file = "RIFF";
    put(file, 36 + static_cast<uint32_t>(data.size()), 4);
    file += "WAVEfmt ";
    put(file, 16, 4);
    put(file, 3, 2);  // IEEE float
    put(file, 2, 2);
    put(file, 48000, 4);
    put(file, 48000 * 8, 4);
    put(file, 8, 2);
    put(file, 32, 2);
    file += "data";
    put(file, static_cast<uint32_t>(data.size()), 4);
    return file + data;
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
    const fs::path folder = fs::temp_directory_path() / ("ambivell-host-output-" + std::string(run.name) + "-" +
                                                         std::to_string(processId()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        std::ofstream(folder / "in.wav", std::ios::binary) << inputFile(20011);
    }
    std::vector<std::string> args = {"process", pluginPath(), (folder / "in.wav").string(), (folder / "out.wav").string()};
    args.insert(args.end(), run.options.begin(), run.options.end());

    const ProgramResult result = runProgram(siblingProgram("ambivell-host"), args);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(digest(slurp(folder / "out.wav")), run.digest) << std::hex << digest(slurp(folder / "out.wav"));
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, HostOutput,
    testing::Values(HostRun{"MegaEstereo", {"--program", "Mega-estereo"}, 0x08e0621b397f932au},
                    HostRun{"OddBlocksTo24Bit", {"--param", "0.6", "--block", "333", "--sample-type", "pcm24"}, 0x678255acb018ac16u},
                    HostRun{"DoubleTo16Bit", {"--double", "--param", "0.3", "--sample-type", "pcm16"}, 0x3d17526540e234a5u},
                    HostRun{"DoubleSamples", {"--double", "--sample-type", "double", "--program", "2"}, 0x7e40792d875f12c9u}),
    [](const testing::TestParamInfo<HostRun>& p) { return std::string(p.param.name); });

}  // namespace
