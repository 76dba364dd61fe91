// GStreamer's lv2 element (gst-plugins-bad) wraps only plug-ins whose audio
// ports form one stereo input and one stereo output group; it then hosts the
// bundle as one stereo filter. Its output must be bit for bit what
// ambivell-host makes with the VST 2.4 library at the same value, and it
// lists the bundle's presets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/audio_fixture.h"
#include "tests/support/cli_paths.h"
#include "tests/support/reference_audio.h"

namespace {

// The element GStreamer makes of our URI.
const char* const kElement = "corvane-audio-lv2-ambivell";

class GStreamer : public ::testing::Test {
protected:
    void SetUp() override {
        const char* launch = std::getenv("GST_LAUNCH");
        const char* inspect = std::getenv("GST_INSPECT");
        if (!launch || !*launch || !inspect || !*inspect) GTEST_SKIP() << "no GStreamer tools on this machine";
        launch_ = launch;
        inspect_ = inspect;
        // A registry of our own, so that GStreamer scans the bundle in
        // LV2_PATH now rather than trusting a cache of another build.
        setenv("GST_REGISTRY", folder.file("registry.bin").c_str(), 1);
        input = testSignal(20000, 0.9f);
        writeAudio(folder.file("in.wav"), input);
    }

    AudioData renderGst(const std::string& gain) {
        const std::string out = folder.file("gst-" + gain + ".wav");
        const ProgramResult result =
            runProgram(launch_, {"-q", "filesrc", "location=" + folder.file("in.wav"), "!", "wavparse", "!", kElement,
                                 "gain=" + gain, "!", "wavenc", "!", "filesink", "location=" + out});
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        return readAudio(out);
    }

    AudioData renderVst(const std::string& gain) {
        const std::string out = folder.file("vst-" + gain + ".wav");
        const ProgramResult result = runHost({"process", pluginPath(), folder.file("in.wav"), out, "--param", gain});
        EXPECT_EQ(result.status, 0) << result.err;
        return readAudio(out);
    }

    ScratchFolder folder;
    AudioData input;
    std::string launch_, inspect_;
};

TEST_F(GStreamer, FiltersAWavBitIdenticallyToTheVstLibrary) {
    for (const char* gain : {"0.25", "1.0"}) {
        SCOPED_TRACE(gain);
        const AudioData gst = renderGst(gain);
        const AudioData vst = renderVst(gain);
        EXPECT_EQ(gst.channels, 2);
        EXPECT_EQ(gst.sampleRate, input.sampleRate);
        ASSERT_EQ(gst.samples.size(), input.samples.size());
        ASSERT_EQ(vst.samples.size(), gst.samples.size());
        const size_t first = reference::firstDifference(gst.samples.data(), vst.samples.data(), gst.samples.size());
        EXPECT_EQ(first, gst.samples.size()) << "first different sample " << first;
    }
}

TEST_F(GStreamer, ShowsOneStereoFilterWithTheFourPresets) {
    const ProgramResult result = runProgram(inspect_, {kElement});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    // One sink and one source pad, each two channels: a stereo filter.
    EXPECT_NE(result.out.find("GstAudioFilter"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("channels: 2"), std::string::npos) << result.out;
    for (const char* preset : {"\"Es-tereo\"", "\"Abieeerto\"", "\"Super-estereo\"", "\"Mega-estereo\""})
        EXPECT_NE(result.out.find(preset), std::string::npos) << preset << " not listed:\n" << result.out;
}

}  // namespace
