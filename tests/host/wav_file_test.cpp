// Our WAV reader and writer, used where libsndfile is not available, against
// libsndfile itself: the same bytes written for every sample type, from
// single and double precision, and the same samples read back.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <random>

#include "tests/support/audio_fixture.h"
#include "host/cli/command_error.h"
#include "host/cli/audio_files/wav_audio_file.h"

namespace {

// Values where converters tend to disagree: both zeros, full scale and just past it, and 1e-10,
// which is under half a step even at 32 bits. The count ends at 4002, an even number, which makes
// 2001 stereo frames.
std::vector<double> awkwardSamples() {
    std::vector<double> v = {0.0, -0.0, 1.0,   -1.0,   1.0000001, -1.0000001,
                             2.0, -2.0, 1e-10, -1e-10, 0.999999,  -0.999999};
    for (int bits : {8, 16, 24, 32}) {
        // One step of a signed sample of that width: for 8 bits 2^-7, or 1/128. With k = 1000 the
        // 8-bit value is about 7.8, far beyond full scale, while at 16 bits it is about 0.03.
        const double lsb = std::ldexp(1.0, 1 - bits);
        for (int k : {0, 1, 2, 3, 1000}) {
            v.push_back((k + 0.5) * lsb);  // exactly half way: ties go to even
            v.push_back(-(k + 0.5) * lsb);
            // Just above the tie, but only in double: float cannot hold a relative 1e-9, so there
            // it falls back onto the tie.
            v.push_back((k + 0.5) * lsb * (1 + 1e-9));
        }
    }
    // A fixed seed, so a failure repeats; the range passes 1 on both sides to reach clipping as
    // well.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> wide(-1.3, 1.3);
    while (v.size() < 4002) v.push_back(wide(random));
    return v;
}

// Needs interleaved stereo, so an even number of samples. Both writers get the same source format
// and differ only in the file's name.
template <typename T>
std::string written(bool ours, const std::string& type, const std::vector<T>& samples, const ScratchFolder& folder) {
    const std::string path = folder.file(ours ? "ours.wav" : "theirs.wav");
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    AudioFormat source;
    source.sampleRate = 48000;
    source.channels = 2;
    source.code = wav::kContainer | wav::kFloat;
    {
        auto writer = ours ? createWavWriter(fd, path, source, 2, type) : createAudioWriter(fd, path, source, 2, type);
        // Two unequal pieces, 667 and 1334 of 2001 frames, so the writer has to carry its position
        // from one call to the next. Counts are in frames, the pointer moves in samples.
        const size_t frames = samples.size() / 2, first = frames / 3;
        writer->write(samples.data(), first);
        writer->write(samples.data() + 2 * first, frames - first);
        writer->finish();
    }
    close(fd);
    return readBytes(path);
}

// Asks for the whole file in one read; the reader counts frames, hence half the vector's size.
template <typename T>
std::vector<T> readBack(bool ours, const std::string& path) {
    auto reader = ours ? openWavReader(path) : openAudioReader(path);
    EXPECT_EQ(reader->format().channels, 2);
    std::vector<T> samples(static_cast<size_t>(reader->format().frames) * 2);
    EXPECT_EQ(reader->read(samples.data(), samples.size() / 2), samples.size() / 2);
    return samples;
}

class WavFile : public testing::TestWithParam<const char*> {};

TEST_P(WavFile, SameBytesAndSamplesAsLibsndfile) {
    ScratchFolder folder;
    const std::vector<double> doubles = awkwardSamples();
    const std::vector<float> floats(doubles.begin(), doubles.end());
    for (bool fromDouble : {false, true}) {
        SCOPED_TRACE(fromDouble ? "written from double" : "written from float");
        const std::string ours =
            fromDouble ? written(true, GetParam(), doubles, folder) : written(true, GetParam(), floats, folder);
        const std::string theirs =
            fromDouble ? written(false, GetParam(), doubles, folder) : written(false, GetParam(), floats, folder);
        // Equal sizes have to be certain here, as the loop below bounds its index by ours alone.
        ASSERT_EQ(ours.size(), theirs.size());
        size_t first = 0;
        while (first < ours.size() && ours[first] == theirs[first]) ++first;
        EXPECT_EQ(first, ours.size()) << "first different byte at " << first;

        // Both readers open the file libsndfile wrote, so our reader is judged apart from our
        // writer.
        EXPECT_EQ(readBack<float>(true, folder.file("theirs.wav")), readBack<float>(false, folder.file("theirs.wav")));
        EXPECT_EQ(readBack<double>(true, folder.file("theirs.wav")),
                  readBack<double>(false, folder.file("theirs.wav")));
    }
}

INSTANTIATE_TEST_SUITE_P(SampleTypes, WavFile, testing::Values("u8", "pcm16", "pcm24", "pcm32", "float", "double"));

TEST(WavFileReader, ReadsWhatLibsndfileWritesWithExtensibleHeaders) {
    ScratchFolder folder;
    AudioData data = testSignal(1001);
    data.format = SF_FORMAT_WAVEX | SF_FORMAT_PCM_24;
    writeAudio(folder.file("x.wav"), data);
    EXPECT_EQ(readBack<float>(true, folder.file("x.wav")), readBack<float>(false, folder.file("x.wav")));
}

TEST(WavFileReader, RefusesWhatIsNoWav) {
    ScratchFolder folder;
    AudioData data = testSignal(100);
    data.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    writeAudio(folder.file("a.aiff"), data);
    try {
        // Opening alone has to throw; no sample is read.
        openWavReader(folder.file("a.aiff"));
        FAIL() << "an AIFF file was read as WAV";
    } catch (const CommandError& error) {
        EXPECT_EQ(error.status(), kExitInput);
        EXPECT_NE(std::string(error.what()).find("no RIFF WAVE header (this build reads WAV files only)"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
