// ambivell-host process: the numbers that come out, the types kept, what is
// reported, and how an existing output is replaced.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "tests/support/audio_fixture.h"
#include "tests/support/cli_paths.h"

namespace {

// The widening of one frame, each step rounded to single precision.
void widen(float l, float r, float g, float& outL, float& outR) {
    // With l = 0.5, r = 0.25 and g = 1: w = 1.5, m = 0.375, s = 0.125 * 1.5 = 0.1875, giving
    // 0.6875 and 0.0625. The middle stays 0.375, while half the difference grows from 0.125 to
    // 0.3125, a factor of 1 + 1.5 g = 2.5.
    const float w = g * 1.5f;
    // The sum is taken in double and rounded to float once, after halving. Adding in float could
    // round earlier and change the last bit, which the comparison would notice.
    const float m = static_cast<float>((static_cast<double>(l) + static_cast<double>(r)) / 2.0);
    const float s = (l - m) * w;
    outL = l + s;
    outR = r - s;
}

// Stricter than ==, which takes 0.0 and -0.0 as equal; it also lets a NaN match an identical NaN.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct ProcessCase {
    const char* name;
    std::vector<std::string> options;
    // The gain that the options should lead to, used to work out the expected samples; the host
    // itself is given the options alone.
    float gain;
    // Picks the expected formula: true means each channel times the gain, false means widen().
    bool doublePrecision;
};

class ProcessNumbers : public testing::TestWithParam<ProcessCase> {};

TEST_P(ProcessNumbers, OutputIsThePluginsProcessingBitForBit) {
    const ProcessCase& c = GetParam();
    ScratchFolder folder;
    // 5003 is no multiple of 7: blocks of 7 give 714 full ones and a last one of 5 frames. With
    // blocks of 65536 the whole file fits into a single, partly filled block.
    const AudioData input = testSignal(5003);
    writeAudio(folder.file("in.wav"), input);
    std::vector<std::string> args = {"process", pluginPath(), folder.file("in.wav"), folder.file("out.wav")};
    args.insert(args.end(), c.options.begin(), c.options.end());

    const ProgramResult result = runHost(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const AudioData output = readAudio(folder.file("out.wav"));
    // An ASSERT, because the loop below indexes the output by the input's length.
    ASSERT_EQ(output.samples.size(), input.samples.size());
    // Float samples in the file are what makes a comparison of bits possible; integer samples
    // would be rounded on writing.
    EXPECT_EQ(output.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    for (size_t i = 0; i < input.frames(); ++i) {
        const float l = input.samples[2 * i], r = input.samples[2 * i + 1];
        float wantL, wantR;
        if (c.doublePrecision) {
            // The product is formed in double and rounded once, as the file holds floats. The gain
            // is the float nearest to 0.3 made wider, not the double 0.3, and the two give
            // different products.
            wantL = static_cast<float>(static_cast<double>(l) * static_cast<double>(c.gain));
            wantR = static_cast<float>(static_cast<double>(r) * static_cast<double>(c.gain));
        } else {
            widen(l, r, c.gain, wantL, wantR);
        }
        // Stops at the first wrong frame, so that one error does not print thousands of lines.
        ASSERT_TRUE(sameBits(output.samples[2 * i], wantL) && sameBits(output.samples[2 * i + 1], wantR))
            << "frame " << i << ": " << output.samples[2 * i] << ", " << output.samples[2 * i + 1] << " instead of "
            << wantL << ", " << wantR;
    }
    // No terminal: the report only, no progress bar.
    EXPECT_EQ(result.err.find('\r'), std::string::npos) << result.err;
    EXPECT_NE(result.out.find("input:   " + folder.file("in.wav")), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("output:  " + folder.file("out.wav")), std::string::npos) << result.out;
    // The temporary file must be gone after a success as well.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"in.wav", "out.wav"}));
}

// The gains follow from the options: 0.25 with none, 1 for program 3, 0.75 for "Super-estereo".
// ParameterAfterProgram shows that --param wins over the program's own value (0.4, not 1), and
// both "--program 3" and "--program=3" are used. The block sizes must make no difference to the
// samples.
INSTANTIATE_TEST_SUITE_P(
    Options, ProcessNumbers,
    testing::Values(ProcessCase{"Defaults", {}, 0.25f, false},
                    ProcessCase{"ProgramByNumber", {"--program", "3"}, 1.0f, false},
                    ProcessCase{"ProgramByName", {"--program", "Super-estereo"}, 0.75f, false},
                    ProcessCase{"ParameterAfterProgram", {"--program=3", "--param", "0.4"}, 0.4f, false},
                    ProcessCase{"BlocksOfOne", {"--block", "1", "--param", "1"}, 1.0f, false},
                    ProcessCase{"OddBlocks", {"--block", "7", "--param", "0.6"}, 0.6f, false},
                    ProcessCase{"LargestBlocks", {"--block", "65536", "--param", "0.9"}, 0.9f, false},
                    ProcessCase{"DoublePrecision", {"--double", "--param", "0.3"}, 0.3f, true}),
    [](const testing::TestParamInfo<ProcessCase>& p) { return std::string(p.param.name); });

// An input file's format and rate, the output's name, and the format that must result.
struct TypeCase {
    const char* name;
    int inputFormat;
    int sampleRate;
    const char* outputName;
    std::vector<std::string> options;
    // Container and sample type joined by |, as libsndfile keeps them in one number.
    int expectedFormat;
};

class ProcessTypes : public testing::TestWithParam<TypeCase> {};

TEST_P(ProcessTypes, OutputTypeFromExtensionRateAndSampleTypeKept) {
    const TypeCase& c = GetParam();
    ScratchFolder folder;
    AudioData input = testSignal(3000, 0.2f);
    input.format = c.inputFormat;
    input.sampleRate = c.sampleRate;
    writeAudio(folder.file("in.wav"), input);
    // The container is asked for through the output's name alone; the case "out.FLAC" shows that
    // capitals in the extension count the same.
    std::vector<std::string> args = {"process", pluginPath(), folder.file("in.wav"), folder.file(c.outputName)};
    args.insert(args.end(), c.options.begin(), c.options.end());

    const ProgramResult result = runHost(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const AudioData output = readAudio(folder.file(c.outputName));
    // The sample type is carried over where the container can hold it. FLAC has no float samples,
    // so a float input becomes 24 bit there unless --sample-type says otherwise.
    EXPECT_EQ(output.format, c.expectedFormat) << std::hex << output.format;
    EXPECT_EQ(output.sampleRate, c.sampleRate);
    EXPECT_EQ(output.channels, 2);
    // The length is checked but not the samples, which Vorbis changes as it is lossy; even so all
    // 3000 frames must come back.
    EXPECT_EQ(output.frames(), input.frames());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Files, ProcessTypes,
    testing::Values(
        TypeCase{"Pcm24Kept", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 96000, "out.wav", {}, SF_FORMAT_WAV | SF_FORMAT_PCM_24},
        TypeCase{"Pcm16ToFlac", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, "out.flac", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        TypeCase{"FloatToFlacBecomes24Bit", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, "out.FLAC", {},
                 SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
        TypeCase{"FloatToAiff", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 22050, "out.aif", {}, SF_FORMAT_AIFF | SF_FORMAT_FLOAT},
        TypeCase{"ToOggVorbis", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, "out.ogg", {}, SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        TypeCase{"SampleTypeAsked", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, "out.wav", {"--sample-type", "pcm16"},
                 SF_FORMAT_WAV | SF_FORMAT_PCM_16}),
    [](const testing::TestParamInfo<TypeCase>& p) { return std::string(p.param.name); });
// clang-format on

TEST(Process, MonoInputWithTheOptionFeedsBothInputs) {
    ScratchFolder folder;
    AudioData mono;
    mono.channels = 1;
    const AudioData stereo = testSignal(2000);
    // Takes the left channel of the stereo signal, which stands at the even positions.
    for (size_t i = 0; i < stereo.frames(); ++i) mono.samples.push_back(stereo.samples[2 * i]);
    writeAudio(folder.file("mono.wav"), mono);

    // Program 3 has gain 1, which multiplies any difference between the sides by 2.5, so unequal
    // feeding of the two inputs would show.
    const ProgramResult result =
        runHost({"process", pluginPath(), folder.file("mono.wav"), folder.file("out.wav"), "--mono", "--program", "3"});
    ASSERT_EQ(result.status, 0) << result.err;
    const AudioData output = readAudio(folder.file("out.wav"));
    ASSERT_EQ(output.channels, 2);
    ASSERT_EQ(output.frames(), mono.frames());
    // The same signal on both sides has no side: it passes unchanged.
    for (size_t i = 0; i < mono.frames(); ++i) {
        // Exact equality holds here: with l = r the middle equals l without rounding, the side is
        // 0, and l + 0 is l.
        ASSERT_EQ(output.samples[2 * i], mono.samples[i]) << i;
        ASSERT_EQ(output.samples[2 * i + 1], mono.samples[i]) << i;
    }
}

TEST(Process, WarnsWhenTheOutputClipsAndSaturatesIntegerSamples) {
    ScratchFolder folder;
    AudioData input;
    input.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // The middle of 0.9 and -0.9 is 0, so gain 1 gives 0.9 + 0.9 * 1.5 = 2.25 and its negative.
    // That is 20 log10(2.25) = +7.0 dB, on both samples of 100 frames, hence 200 clipped. The
    // input's own peak is 20 log10(0.9) = -0.9 dB.
    for (int i = 0; i < 100; ++i) input.samples.insert(input.samples.end(), {0.9f, -0.9f});
    writeAudio(folder.file("in.wav"), input);

    const ProgramResult result =
        runHost({"process", pluginPath(), folder.file("in.wav"), folder.file("out.wav"), "--program", "Mega-estereo"});
    // Clipping is a warning: the file is still written and the status stays 0.
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("warning: the output peaks at +7.0 dBFS: 200 samples are past full scale and were "
                              "clipped"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.out.find("peak -0.9 dBFS"), std::string::npos) << result.out;
    // Saturated at full scale, not wrapped round to the other sign.
    const AudioData output = readAudio(folder.file("out.wav"));
    ASSERT_EQ(output.frames(), 100u);
    EXPECT_GT(output.samples[0], 0.999f);
    EXPECT_LT(output.samples[1], -0.999f);
}

TEST(Process, ReplacesAnExistingOutputKeepingItsPermissions) {
    ScratchFolder folder;
    writeAudio(folder.file("in.wav"), testSignal(1000));
    writeBytes(folder.file("out.wav"), "old contents");
    // Differs from the 0644 that a new file gets under the common umask 022, so a fresh file put
    // in place without copying the mode would be noticed.
    ASSERT_EQ(chmod(folder.file("out.wav").c_str(), 0640), 0);

    const ProgramResult result = runHost({"process", pluginPath(), folder.file("in.wav"), folder.file("out.wav")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readAudio(folder.file("out.wav")).frames(), 1000u);
    struct stat st;
    ASSERT_EQ(stat(folder.file("out.wav").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"in.wav", "out.wav"}));
}

TEST(Process, WritesThroughALinkAndKeepsIt) {
    ScratchFolder folder;
    writeAudio(folder.file("in.wav"), testSignal(800));
    ASSERT_EQ(mkdir(folder.file("real").c_str(), 0755), 0);
    writeBytes(folder.file("real/out.wav"), "old contents");
    // A relative target is resolved from the link's own folder, so this points into the scratch
    // folder whatever the current folder is.
    ASSERT_EQ(symlink("real/out.wav", folder.file("link.wav").c_str()), 0);

    const ProgramResult result = runHost({"process", pluginPath(), folder.file("in.wav"), folder.file("link.wav")});
    ASSERT_EQ(result.status, 0) << result.err;
    struct stat st;
    // lstat looks at the link itself where stat would follow it. Renaming a finished file onto
    // link.wav would have replaced the link, and real/out.wav would have kept its old contents.
    ASSERT_EQ(lstat(folder.file("link.wav").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readAudio(folder.file("real/out.wav")).frames(), 800u);
}

// On a terminal the host draws a progress bar, and clears it at the end.
TEST(Process, DrawsAProgressBarOnATerminal) {
    ScratchFolder folder;
    // At 44100 frames a second 200000 frames last 4.54 s, which the bar shows as 0:04.
    writeAudio(folder.file("in.wav"), testSignal(200000));
    // A pseudo-terminal: the host writes to one side and the test reads the other. O_NOCTTY keeps
    // it from becoming the test's own controlling terminal. The grant and unlock calls must come
    // before the host's side can be opened.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    // Copied at once, because ptsname may return a buffer that its next call overwrites.
    const std::string terminal = ptsname(master);

    // Standard error goes to the terminal and standard output to a file, so the bar has to depend
    // on standard error.
    const int pid =
        startProgram(hostProgram(), {"process", pluginPath(), folder.file("in.wav"), folder.file("out.wav")},
                     folder.file("stdout"), terminal);
    std::string shown;
    char buffer[4096];
    // Must run before waitProgram: a terminal buffers little, so a host with nobody reading could
    // block while the test waited for it. When the host's side is closed Linux reports an error
    // instead of an end of file; the test for > 0 ends the loop either way.
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) shown.append(buffer, static_cast<size_t>(n));
    EXPECT_EQ(waitProgram(pid), 0);
    close(master);

    EXPECT_NE(shown.find("\r["), std::string::npos) << shown;
    EXPECT_NE(shown.find("100%  0:04 of 0:04"), std::string::npos) << shown;
    // The carriage return goes back to the start of the line and ESC [ K erases from there to its
    // end.
    EXPECT_NE(shown.rfind("\r\033[K"), std::string::npos) << shown;
    EXPECT_NE(readBytes(folder.file("stdout")).find("output:  "), std::string::npos);
}

TEST(Info, ShowsProgramsAndTheParameter) {
    const ProgramResult result = runHost({"info", pluginPath()});
    ASSERT_EQ(result.status, 0) << result.err;
    // A bare file name is the file in the current folder, not one the system
    // would search for.
    const std::string folder = pluginPath().substr(0, pluginPath().find_last_of('/'));
    const std::string name = pluginPath().substr(pluginPath().find_last_of('/') + 1);
    char here[4096];
    // The current folder belongs to the whole process, so it is noted here and put back straight
    // after the run, before any check and before other tests use relative paths.
    ASSERT_TRUE(getcwd(here, sizeof here));
    ASSERT_EQ(chdir(folder.c_str()), 0);
    const ProgramResult bare = runHost({"info", name});
    ASSERT_EQ(chdir(here), 0);
    EXPECT_EQ(bare.status, 0) << bare.err;
    EXPECT_EQ(bare.out, result.out);
    // Without options the gain is 0.25, and 20 log10(0.25) = -12.0412 dB. Programs are counted
    // from 0, so the one named with an 8 has number 7.
    for (const char* line : {"name:        Ambivell", "buses:       2 in, 2 out", "  3  Mega-estereo  (param 0 = 1)",
                             "  7  Tu programa 8", "  0  Gain = -12.0412 dB"}) {
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
    }
}

}  // namespace
