// Reading and writing audio files, interleaved, in single or double
// precision. Two implementations stand behind this: libsndfile (every type
// it knows) and a small WAV reader and writer of our own for builds without
// libsndfile.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct AudioFormat {
    int sampleRate = 0;
    int channels = 0;
    int64_t frames = -1;      // -1 when unknown (a pipe)
    int code = 0;             // the implementation's own format code (container and sample type)
    std::string description;  // for people, e.g. "WAV, 24-bit PCM"
    bool isFloat = false;     // floating-point samples: values past full scale are kept
};

class AudioReader {
public:
    virtual ~AudioReader() = default;
    virtual const AudioFormat& format() const = 0;
    // Reads up to frames frames; fewer only at the end. Throws CommandError
    // (failed) on a read error.
    virtual size_t read(float* interleaved, size_t frames) = 0;
    virtual size_t read(double* interleaved, size_t frames) = 0;
};

class AudioWriter {
public:
    virtual ~AudioWriter() = default;
    virtual const AudioFormat& format() const = 0;
    // Throw CommandError (failed) when the data cannot be written.
    virtual void write(const float* interleaved, size_t frames) = 0;
    virtual void write(const double* interleaved, size_t frames) = 0;
    // Completes the file (headers, lengths). Throws CommandError (failed).
    virtual void finish() = 0;
};

// Throws CommandError (input) when the file is missing, unreadable or no
// audio file of a known type.
std::unique_ptr<AudioReader> openAudioReader(const std::string& path);

// A writer into the open file descriptor fd (not taken over), of the type
// that the extension of targetName asks for, with the given channels, the
// source's sample rate and the source's sample type unless sampleType names
// another ("pcm16", "pcm24", "pcm32", "float", "double", ...). Throws
// CommandError (output) for an unknown extension or a type the container
// cannot hold.
std::unique_ptr<AudioWriter> createAudioWriter(int fd, const std::string& targetName, const AudioFormat& source,
                                               int channels, const std::string& sampleType);

// The sample type names createAudioWriter accepts, for the help text.
std::string audioSampleTypeNames();
// Whether createAudioWriter knows the sample type name.
bool isAudioSampleType(const std::string& name);
