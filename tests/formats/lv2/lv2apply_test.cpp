// Debian's lv2apply (lilv-utils) renders a file through the bundle; the
// output must be bit for bit what ambivell-host makes with the VST 2.4
// library at the same value, and for each preset what the program of the
// same name gives.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/support/cli_paths.h"
#include "tests/formats/lv2/lilv_bundle.h"
#include "formats/lv2/lv2_ports.h"
#include "tests/support/reference_audio.h"

namespace {

// Writes one stereo float WAV, renders it once through lv2apply and once through the VST host, and
// compares the two results sample by sample. The suite setup makes a folder and its in.wav before
// the first test; the render helpers read that file, write their own output beside it and load it
// back as Audio. Each comparison therefore rests on the same input bytes. The folder goes when the
// suite ends, and without LV2APPLY in the environment the tests are skipped.
struct Audio {
    int channels = 0, rate = 0;
    std::vector<float> samples;  // interleaved
};

bool writeAudio(const std::string& path, const Audio& audio) {
    SF_INFO info{};
    info.channels = audio.channels;
    info.samplerate = audio.rate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    // libsndfile counts frames here, not samples: 12010 interleaved stereo values are 6005 frames.
    const sf_count_t frames = static_cast<sf_count_t>(audio.samples.size()) / audio.channels;
    const bool written = sf_writef_float(file, audio.samples.data(), frames) == frames;
    // The close comes first in the expression so that the file is closed even after a short write.
    return sf_close(file) == 0 && written;
}

// A file that can't be opened gives an Audio with 0 channels and no samples, which expectSame
// stops at.
Audio readAudio(const std::string& path) {
    Audio audio;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return audio;
    // As stored: no scaling of float data on the way in.
    sf_command(file, SFC_SET_NORM_FLOAT, nullptr, SF_FALSE);
    audio.channels = info.channels;
    audio.rate = info.samplerate;
    audio.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    // The buffer shrinks to the frames really read, so a truncated file shows up as a wrong size
    // and not as trailing zeros.
    audio.samples.resize(static_cast<size_t>(sf_readf_float(file, audio.samples.data(), info.frames)) *
                         static_cast<size_t>(info.channels));
    sf_close(file);
    return audio;
}

class Lv2apply : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes running at the same time out of each other's files.
        // The closing slash matters, as file names are appended directly.
        folder() = programDirectory() + "lv2apply-" + std::to_string(getpid()) + "/";
        ASSERT_EQ(std::system(("mkdir -p '" + folder() + "'").c_str()), 0);
        // Noise past full scale, silence, signed zeros, denormals, huge and
        // non-finite samples: what the widening must carry through alike.
        Audio input;
        input.channels = 2;
        input.rate = 44100;
        std::mt19937 random(5);
        std::uniform_real_distribution<float> uniform(-1.5f, 1.5f);
        for (int i = 0; i < 2 * 6000; ++i) input.samples.push_back(uniform(random));
        // Taken in pairs, left then right: ten values make 5 frames after the 6000 of noise, and
        // the first is 0 on the left and -0 on the right.
        const float specials[] = {
            0.0f, -0.0f, 1e-40f, -1e-45f, 3e38f, 3e38f, -3e38f, 1.0f, std::numeric_limits<float>::infinity(), 0.5f};
        for (float s : specials) input.samples.push_back(s);
        ASSERT_TRUE(writeAudio(folder() + "in.wav", input));
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        std::filesystem::remove_all(folder(), ignored);
    }
    // Empty until SetUpTestSuite assigns it; a static, because the suite's setup and teardown run
    // without a test object.
    static std::string& folder() {
        static std::string made;
        return made;
    }

    void SetUp() override {
        const char* found = std::getenv("LV2APPLY");
        if (!found || !*found) GTEST_SKIP() << "no lv2apply (lilv-utils) on this machine";
        lv2apply = found;
    }

    // lv2apply at value, through the bundle in LV2_PATH.
    Audio renderLv2(float value, const std::string& name) {
        char text[32];
        // Nine significant digits bring any finite float back exactly: 0.1f becomes 0.100000001.
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
        const std::string out = folder() + "lv2-" + name + ".wav";
        // A sanitized plug-in needs its runtime loaded first in a plain host.
        const char* preload = std::getenv("AMBIVELL_SANITIZER_PRELOAD");
        if (preload && *preload) setenv("LD_PRELOAD", preload, 1);
        const ProgramResult result =
            runProgram(lv2apply, {"-i", folder() + "in.wav", "-o", out, "-c", "gain", text, AMBIVELL_LV2_URI});
        // Cleared at once so that programs started later, such as the VST host, don't inherit the
        // preload.
        unsetenv("LD_PRELOAD");
        EXPECT_EQ(result.status, 0) << result.err;
        return readAudio(out);
    }

    Audio renderVst(const std::vector<std::string>& option, const std::string& name) {
        const std::string out = folder() + "vst-" + name + ".wav";
        std::vector<std::string> args = {"process", pluginPath(), folder() + "in.wav", out};
        args.insert(args.end(), option.begin(), option.end());
        const ProgramResult result = runHost(args);
        EXPECT_EQ(result.status, 0) << result.err;
        return readAudio(out);
    }

    // The ASSERT lines leave only this function, so a caller's loop still goes on to its next
    // value or preset.
    static void expectSame(const Audio& lv2, const Audio& vst) {
        ASSERT_EQ(lv2.channels, 2);
        EXPECT_EQ(lv2.rate, 44100);
        EXPECT_EQ(vst.channels, lv2.channels);
        EXPECT_EQ(vst.rate, lv2.rate);
        ASSERT_EQ(lv2.samples.size(), 6005u * 2u);
        ASSERT_EQ(vst.samples.size(), lv2.samples.size());
        // The equal sizes asserted above let one length serve both buffers; a result equal to that
        // length means no difference was found.
        const size_t first = reference::firstDifference(lv2.samples.data(), vst.samples.data(), lv2.samples.size());
        EXPECT_EQ(first, lv2.samples.size()) << "first different sample " << first;
    }

    std::string lv2apply;
};

TEST_F(Lv2apply, RendersBitIdenticallyToTheVstLibraryAtTheSameValue) {
    for (float value : {0.0f, 0.1f, 0.25f, 0.6f, 0.999f, 1.0f}) {
        SCOPED_TRACE(value);
        const std::string name = std::to_string(value);
        char text[32];
        // The same format as in renderLv2, so both programs are handed identical text for the
        // value.
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
        expectSame(renderLv2(value, name), renderVst({"--param", text}, name));
    }
}

TEST_F(Lv2apply, EachPresetRendersAsTheProgramOfItsName) {
    LilvBundle bundle;
    const std::vector<LilvBundle::Preset> presets = bundle.presets();
    ASSERT_EQ(presets.size(), 4u);
    for (const auto& preset : presets) {
        SCOPED_TRACE(preset.label);
        ASSERT_EQ(preset.values.size(), 1u);
        // The LV2 side gets the preset's stored number as its gain, the VST side only the name, so
        // a preset whose value strays from its program fails here.
        expectSame(renderLv2(preset.values[0].second, preset.label),
                   renderVst({"--program", preset.label}, preset.label));
    }
}

}  // namespace
