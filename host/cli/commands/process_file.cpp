/*
 * Runs one audio input through a stereo effect into one output file, with the option handling,
 * checks and report texts that go with it. processFile opens the output, keeps the effect
 * activated for the length of the file and lets processAll loop over chunks: read, split into
 * blocks, process, interleave, measure, submit, report progress. The output is committed only
 * after the writer has finished and no interrupt is pending. Activation and deactivation go
 * through onMainThread, while starting, stopping and processing stay on the calling thread.
 */
#include "host/cli/commands/process_file.h"

#include <cstdio>
#include <vector>

#include "host/cli/command_error.h"
#include "host/cli/platform/signals.h"
#include "host/cli/platform/output_file.h"
#include "host/cli/commands/write_behind.h"

namespace {

constexpr long long kMaxBlock = 1 << 16;

void stopIfInterrupted(const std::string& target) {
    // The signal number is added to the base status, so the exit status tells which signal ended
    // the run.
    if (const int signal = interruptionSignal()) {
        throw CommandError(kExitInterrupted + signal, "interrupted; " + target + " was not written");
    }
}

// Files are read and written in chunks of at least this many frames, so
// that small plug-in blocks do not mean small reads and writes.
constexpr size_t kChunkFrames = 1 << 15;

// Reads, processes and writes the whole file, handing the plug-in blocks of
// the given size, in the sample type T (float: single-precision
// processing, double: double).
template <typename T>
void processAll(AudioReader& reader, AudioWriter& writer, StereoEffect& effect, size_t block, ProcessedFile& levels,
                const std::function<void(int64_t)>& progress, const std::string& target) {
    const size_t channels = static_cast<size_t>(reader.format().channels);
    // Rounded down to whole blocks, so that a full chunk never ends in a partial one: blocks of
    // 1000 give 32 * 1000 = 32000 frames, and a block of 40000 is a chunk by itself. Divides by
    // block, which must be at least 1, as processSettings ensures.
    const size_t chunk = block >= kChunkFrames ? block : kChunkFrames / block * block;
    std::vector<T> in(chunk * channels);
    std::vector<T> inL(block), inR(block), outL(block), outR(block);
    T* inputs[2] = {inL.data(), inR.data()};
    T* outputs[2] = {outL.data(), outR.data()};
    // The output is stereo whatever the input has, hence two samples per frame.
    WriteBehind<T> output(writer, chunk * 2);
    int64_t done = 0;
    for (;;) {
        size_t frames = 0;
        try {
            frames = reader.read(in.data(), chunk);
        } catch (const CommandError&) {
            stopIfInterrupted(target);  // a read cut short by Ctrl-C is no read error
            throw;
        }
        // Comes before the end-of-file test, so that an interrupt during the last read does not
        // pass for a finished file.
        stopIfInterrupted(target);
        if (frames == 0) break;
        std::vector<T>& out = output.next();
        for (size_t start = 0; start < frames; start += block) {
            // The last block may be short: 2500 frames in blocks of 1024 are processed as 1024,
            // 1024 and 452.
            const size_t n = frames - start < block ? frames - start : block;
            const T* source = &in[start * channels];
            if (channels == 2) {  // the usual case, in a loop the compiler can vectorise
                for (size_t i = 0; i < n; ++i) {
                    inL[i] = source[2 * i];
                    inR[i] = source[2 * i + 1];
                }
            } else {
                // Relies on the caller having run checkInputLayout: source[i] is frame i only when
                // there is one channel.
                for (size_t i = 0; i < n; ++i) inL[i] = inR[i] = source[i];
            }
            effect.process(inputs, outputs, n);
            T* interleaved = &out[start * 2];
            for (size_t i = 0; i < n; ++i) {
                interleaved[2 * i] = outL[i];
                interleaved[2 * i + 1] = outR[i];
            }
        }
        // Only the frames just read count, because after a short read the rest of the buffer still
        // holds older samples. Both levels are taken before submit hands the output over.
        levels.inputLevel.add(in.data(), frames * channels);
        levels.outputLevel.add(out.data(), frames * 2);
        output.submit(frames);
        done += static_cast<int64_t>(frames);
        progress(done);
    }
    output.finish();
    levels.frames = done;
}

// The effect activated (on the main thread) and processing (on this one)
// for one file, and stopped and deactivated again however the file ends, so
// that the next file starts from a fresh state.
class Running {
public:
    Running(StereoEffect& effect, int sampleRate, const ProcessSettings& settings, const OnMainThread& onMainThread)
        : effect_(effect), onMainThread_(onMainThread) {
        onMainThread([&] { effect.activate(sampleRate, settings.block, settings.doublePrecision); });
        // When startProcessing throws, the destructor does not run for the half-built object, so
        // the activation has to be undone here.
        try {
            effect.startProcessing();
        } catch (...) {
            deactivate();
            throw;
        }
    }
    // Undoes the constructor in reverse order: stop on this thread, then deactivate on the main
    // one.
    ~Running() {
        effect_.stopProcessing();
        deactivate();
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    void deactivate() {
        onMainThread_([this] { effect_.deactivate(); });
    }

    // Both members are references, so the effect and the function must outlive this object.
    StereoEffect& effect_;
    const OnMainThread& onMainThread_;
};

}  // namespace

OptionDescriptions processOptions() {
    OptionDescriptions acceptedOptions;
    acceptedOptions.withValue = {"program", "param", "block", "sample-type"};
    acceptedOptions.flags = {"double", "mono"};
    return acceptedOptions;
}

ProcessSettings processSettings(const Arguments& args) {
    ProcessSettings settings;
    if (args.has("block")) {
        // Kept signed until the range is checked, since a negative number converted to size_t
        // would become a huge block.
        long long block = 0;
        if (!Arguments::parseInt(args.value("block"), &block) || block < 1 || block > kMaxBlock) {
            throw CommandError(kExitUsage, "block size \"" + args.value("block") +
                                               "\" must be a whole number from 1 to " + std::to_string(kMaxBlock));
        }
        settings.block = static_cast<size_t>(block);
    }
    settings.doublePrecision = args.has("double");
    settings.mono = args.has("mono");
    settings.sampleType = args.value("sample-type");
    return settings;
}

std::unique_ptr<StereoEffect> openProcessingEffect(const std::string& pluginPath, const Arguments& args,
                                                   const ProcessSettings& settings) {
    auto effect = openStereoEffect(pluginPath);
    effect->checkProcessing(settings.doublePrecision);
    // The program comes first, so that --param is applied on top of the program chosen.
    if (args.has("program")) effect->selectProgram(args.value("program"));
    if (args.has("param")) effect->setParameterText(args.value("param"));
    return effect;
}

void checkInputLayout(const AudioFormat& format, const std::string& path, bool mono) {
    // Stereo passes whether or not --mono is given; the option only lets one-channel files in as
    // well.
    if (format.channels == 2) return;
    if (format.channels == 1) {
        if (mono) return;
        throw CommandError(kExitInput, path +
                                           " is mono, not stereo; add --mono to process it with the same signal "
                                           "on both channels");
    }
    throw CommandError(kExitInput, path + " has " + std::to_string(format.channels) +
                                       " channels; only stereo files (2 channels) can be processed");
}

void runHere(const std::function<void()>& work) { work(); }

ProcessedFile processFile(StereoEffect& effect, AudioReader& reader, const std::string& outPath,
                          const ProcessSettings& settings, const std::function<void(int64_t)>& progress,
                          const OnMainThread& onMainThread) {
    const AudioFormat& inFormat = reader.format();

    ProcessedFile result;
    // Declared before the writer, which works on its descriptor, so that the writer is destroyed
    // first. An exception from here on skips commit.
    OutputFile outFile(outPath);
    auto writer = createAudioWriter(outFile.fd(), outPath, inFormat, 2, settings.sampleType);
    {
        // The inner block stops and deactivates the effect before the file is completed, also when
        // processAll throws.
        Running running(effect, inFormat.sampleRate, settings, onMainThread);
        if (settings.doublePrecision) {
            processAll<double>(reader, *writer, effect, settings.block, result, progress, outPath);
        } else {
            processAll<float>(reader, *writer, effect, settings.block, result, progress, outPath);
        }
    }
    writer->finish();
    // The last point at which an interrupt can still keep the output from being committed.
    stopIfInterrupted(outPath);
    outFile.commit();
    result.output = writer->format();
    return result;
}

std::string describeProcessing(StereoEffect& effect, const ProcessSettings& settings) {
    return effect.name() + " (" + effect.kind() + "), " + effect.describeSettings() + ", " +
           (settings.doublePrecision ? "double" : "single") + " precision, blocks of " + std::to_string(settings.block);
}

std::string durationText(int64_t frames, int sampleRate) {
    if (frames < 0 || sampleRate <= 0) return "length unknown";
    const double seconds = static_cast<double>(frames) / sampleRate;
    char text[32];
    // Minutes are not split into hours, and the seconds are padded to five characters: 65.5
    // seconds read "1:05.50".
    std::snprintf(text, sizeof text, "%d:%05.2f", static_cast<int>(seconds / 60),
                  seconds - 60.0 * static_cast<int>(seconds / 60));
    return text;
}

std::string clippingWarning(const std::string& subject, const ProcessedFile& file) {
    // Only magnitudes above 1 are counted, so a peak of exactly full scale gives no warning.
    if (file.outputLevel.overFullScale == 0) return "";
    return "warning: " + subject + " peaks at " + decibelsFullScale(file.outputLevel.peak) + ": " +
           std::to_string(file.outputLevel.overFullScale) + " samples are past full scale" +
           (file.output.isFloat
                ? " and will clip when played or converted to fixed point; lower the input or the width\n"
                : " and were clipped in the file; lower the input or the width\n");
}
