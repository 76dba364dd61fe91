// Builds without libsndfile read and write WAV files with our own code.
#include "host/cli/audio_files/audio_file.h"
#include "host/cli/audio_files/wav_audio_file.h"

// The four functions here have the same signatures as those in audio_file_sndfile.cpp, so a
// program may link only one of the two files; with both, each function would be defined twice.
std::unique_ptr<AudioReader> openAudioReader(const std::string& path) { return openWavReader(path); }

std::unique_ptr<AudioWriter> createAudioWriter(int fd, const std::string& targetName, const AudioFormat& source,
                                               int channels, const std::string& sampleType) {
    return createWavWriter(fd, targetName, source, channels, sampleType);
}

std::string audioSampleTypeNames() { return wavSampleTypeNames(); }

bool isAudioSampleType(const std::string& name) { return isWavSampleType(name); }
