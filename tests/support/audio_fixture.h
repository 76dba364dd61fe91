// Audio files for tests of the command-line host: written and read through
// libsndfile (a library outside the code under test), and a scratch folder
// per test.
#pragma once

#include <sndfile.h>

#include <string>
#include <vector>

struct AudioData {
    int sampleRate = 44100;
    int channels = 2;
    int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    std::vector<float> samples;  // interleaved

    size_t frames() const { return samples.size() / static_cast<size_t>(channels); }
};

// Writes the file; fails the test on error.
void writeAudio(const std::string& path, const AudioData& data);
// Reads the whole file as float; fails the test on error.
AudioData readAudio(const std::string& path);

// A stereo signal with every kind of sample in it: two unrelated tones,
// noise from a fixed generator, silence and full-scale steps.
AudioData testSignal(size_t frames, float level = 0.4f);

// A fresh empty folder for one test, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // The names of the files in the folder, hidden ones included, sorted.
    std::vector<std::string> names() const;

private:
    std::string path_;
};

std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);
