/*
 * Moves audio between files and interleaved float samples through libsndfile, and makes the
 * signals and folders that tests feed to it. A signal is computed from the frame number and a
 * fixed seed, so equal arguments give equal samples. Each scratch folder has a unique name and
 * lives as long as its object.
 */
#include "tests/support/audio_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

void writeAudio(const std::string& path, const AudioData& data) {
    SF_INFO info{};
    info.samplerate = data.sampleRate;
    info.channels = data.channels;
    info.format = data.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // With no handle to ask, a null argument gives the error of the last failed open.
    ASSERT_TRUE(file) << path << ": " << sf_strerror(nullptr);
    EXPECT_EQ(sf_writef_float(file, data.samples.data(), static_cast<sf_count_t>(data.frames())),
              static_cast<sf_count_t>(data.frames()));
    sf_close(file);
}

AudioData readAudio(const std::string& path) {
    AudioData data;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // ASSERT cannot be used in a function that returns a value, so the failure is recorded and
    // empty data returned.
    EXPECT_TRUE(file) << path << ": " << sf_strerror(nullptr);
    if (!file) return data;
    data.sampleRate = info.samplerate;
    data.channels = info.channels;
    data.format = info.format;
    data.samples.resize(static_cast<size_t>(info.frames * info.channels));
    EXPECT_EQ(sf_readf_float(file, data.samples.data(), info.frames), info.frames);
    sf_close(file);
    return data;
}

AudioData testSignal(size_t frames, float level) {
    AudioData data;
    data.samples.resize(frames * 2);
    uint32_t state = 12345;
    for (size_t i = 0; i < frames; ++i) {
        state = state * 1664525u + 1013904223u;
        // The state wraps at 32 bits; read as signed and divided by 2^31 it gives noise from -1 to
        // 1.
        const float noise = static_cast<float>(static_cast<int32_t>(state)) / 2147483648.0f;
        const double t = static_cast<double>(i) / data.sampleRate;
        float l = static_cast<float>(level * (0.6 * std::sin(2 * M_PI * 220 * t) + 0.3 * noise));
        float r = static_cast<float>(level * (0.6 * std::sin(2 * M_PI * 331 * t + 1) - 0.2 * noise));
        if (i % 1000 < 10) l = r = 0;             // silence
        // Comes after the silence and overrides it, as at frame 0. Tone and noise reach at most
        // 0.9 of level, so these steps are the peaks.
        if (i % 997 == 0) l = level, r = -level;  // opposite steps
        data.samples[2 * i] = l;
        data.samples[2 * i + 1] = r;
    }
    return data;
}

ScratchFolder::ScratchFolder() {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "ambivell-cli-XXXXXX").string();
    path_ = mkdtemp(&pattern[0]) ? pattern : std::string();
    EXPECT_FALSE(path_.empty());
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // Give back any permissions a test took away, then remove everything.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    // The error_code forms keep a failed cleanup from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        found.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting lets tests compare against a fixed list.
    std::sort(found.begin(), found.end());
    return found;
}

// A file that cannot be opened reads as an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }
