// One input run through an effect into one output: the work that processing
// a single file and processing many at once share.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/cli/commands/arguments.h"
#include "host/cli/audio_files/audio_file.h"
#include "host/cli/commands/level.h"
#include "host/cli/plugins/stereo_effect.h"

// How every file of a command is processed, from its options.
struct ProcessSettings {
    size_t block = 1024;
    bool doublePrecision = false;
    bool mono = false;
    std::string sampleType;  // empty: the input's
};

// The options every form of process takes, for the argument parser.
OptionDescriptions processOptions();
// Throws CommandError (usage) for a block size out of range.
ProcessSettings processSettings(const Arguments& args);

// Loads the plug-in, checks that it processes in the precision asked and
// applies --program and --param. Throws CommandError.
std::unique_ptr<StereoEffect> openProcessingEffect(const std::string& pluginPath, const Arguments& args,
                                                   const ProcessSettings& settings);

// Throws CommandError (input) unless the input can feed two inputs.
void checkInputLayout(const AudioFormat& format, const std::string& path, bool mono);

struct ProcessedFile {
    AudioFormat output;
    int64_t frames = 0;
    PeakMeter inputLevel, outputLevel;
};

// Runs work on the effect's main thread and returns when it has run,
// rethrowing what it threw.
using OnMainThread = std::function<void(const std::function<void()>&)>;
// For a caller that is on the main thread itself.
void runHere(const std::function<void()>& work);

// Runs the effect over everything reader gives and writes it to outPath,
// which appears only when complete. progress hears the frames done so far
// after each chunk. The effect is activated and deactivated through
// onMainThread and processes on the calling thread. Throws CommandError,
// also when interrupted; the effect is left ready for the next file.
ProcessedFile processFile(StereoEffect& effect, AudioReader& reader, const std::string& outPath,
                          const ProcessSettings& settings, const std::function<void(int64_t)>& progress,
                          const OnMainThread& onMainThread);

// "Ambivell, program 3 "Mega-estereo", Gain ..., single precision, blocks of 1024"
std::string describeProcessing(StereoEffect& effect, const ProcessSettings& settings);
// "1:00.00", or "length unknown".
std::string durationText(int64_t frames, int sampleRate);
// The warning about samples past full scale (subject: "the output" or its
// name), or empty when there are none.
std::string clippingWarning(const std::string& subject, const ProcessedFile& file);
