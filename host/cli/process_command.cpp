/*
 * Runs a stereo plug-in over an audio file: the arguments and the input are checked first, then
 * the plug-in is loaded, set up and switched on, and only then is the output opened. processAll
 * moves the samples in a loop: a chunk is read interleaved, split into left and right blocks for
 * the plug-in, interleaved again and passed to a WriteBehind. Levels gathers both peaks on the way
 * for the closing report. Failures and interruptions travel as CommandError exceptions, so the
 * output is committed only after the steps before it have succeeded.
 */
#include "process_command.h"

#include <cstdio>
#include <ostream>
#include <vector>

#include "arguments.h"
#include "audio_file.h"
#include "command_error.h"
#include "interruption.h"
#include "level.h"
#include "output_file.h"
#include "progress_bar.h"
#include "stereo_effect.h"
#include "write_behind.h"

namespace {

// The largest accepted --block, 65536 frames; it also keeps the casts of block sizes to VstInt32
// free of overflow.
constexpr long long kMaxBlock = 1 << 16;

// Peaks of the samples as read and as the plug-in returned them. A mono input is counted once
// here, before it is doubled onto two channels.
struct Levels {
    PeakMeter input, output;
};

// Must be called before the output is committed, or its message would be untrue. The exit status
// carries the signal number: SIGINT (2) gives kExitInterrupted + 2.
void stopIfInterrupted(const std::string& target) {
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
void processAll(AudioReader& reader, AudioWriter& writer, PluginInstance& plugin, size_t block, Levels& levels,
                ProgressBar& progress, const std::string& target) {
    const size_t channels = static_cast<size_t>(reader.format().channels);
    // A whole multiple of block, so a full chunk splits into full blocks: block 1024 gives 32768
    // frames, 1000 gives 32 * 1000 = 32000, and 40000 is used as it is.
    const size_t chunk = block >= kChunkFrames ? block : kChunkFrames / block * block;
    std::vector<T> in(chunk * channels);
    std::vector<T> inL(block), inR(block), outL(block), outR(block);
    T* inputs[2] = {inL.data(), inR.data()};
    T* outputs[2] = {outL.data(), outR.data()};
    // Sized for two channels whatever the input has, since the output is stereo even when the
    // input is mono.
    WriteBehind<T> output(writer, chunk * 2);
    int64_t done = 0;
    for (;;) {
        size_t frames = 0;
        try {
            frames = reader.read(in.data(), chunk);
        } catch (const CommandError&) {
            // Throws in place of the read error when a signal has arrived; otherwise the read
            // error goes on unchanged.
            stopIfInterrupted(target);  // a read cut short by Ctrl-C is no read error
            throw;
        }
        // Checked before the end-of-file test, so that an interruption during the last read is not
        // taken for a normal end.
        stopIfInterrupted(target);
        if (frames == 0) break;
        std::vector<T>& out = output.next();
        // The last block may be short: a read of 2500 frames with block 1024 gives calls of 1024,
        // 1024 and 452 frames. The plug-in is told n, and samples beyond it in the four buffers
        // are left over from earlier blocks.
        for (size_t start = 0; start < frames; start += block) {
            const size_t n = frames - start < block ? frames - start : block;
            const T* source = &in[start * channels];
            if (channels == 2) {  // the usual case, in a loop the compiler can vectorise
                for (size_t i = 0; i < n; ++i) {
                    inL[i] = source[2 * i];
                    inR[i] = source[2 * i + 1];
                }
            } else {
                for (size_t i = 0; i < n; ++i) inL[i] = inR[i] = source[i];
            }
            // Must be decided at compile time: the branch for the other sample type would not
            // compile with these pointer types.
            if constexpr (sizeof(T) == sizeof(float)) {
                plugin.process(inputs, outputs, static_cast<VstInt32>(n));
            } else {
                plugin.processDouble(inputs, outputs, static_cast<VstInt32>(n));
            }
            T* interleaved = &out[start * 2];
            for (size_t i = 0; i < n; ++i) {
                interleaved[2 * i] = outL[i];
                interleaved[2 * i + 1] = outR[i];
            }
        }
        // Both buffers are measured before submit hands the output on; the next round asks for a
        // buffer again through next().
        levels.input.add(in.data(), frames * channels);
        levels.output.add(out.data(), frames * 2);
        output.submit(frames);
        done += static_cast<int64_t>(frames);
        progress.update(done);
    }
    output.finish();
}

// Parsed and range-checked as long long before the cast. Zero has to be refused because processAll
// divides by the block size.
size_t blockSize(const Arguments& args) {
    if (!args.has("block")) return 1024;
    long long block = 0;
    if (!Arguments::parseInt(args.value("block"), &block) || block < 1 || block > kMaxBlock) {
        throw CommandError(kExitUsage, "block size \"" + args.value("block") + "\" must be a whole number from 1 to " +
                                           std::to_string(kMaxBlock));
    }
    return static_cast<size_t>(block);
}

// Minutes and zero-padded seconds: 2877525 frames at 44100 Hz are 65.25 seconds, shown as
// "1:05.25". Minutes are not folded into hours, and a negative frame count stands for an unknown
// length.
std::string duration(int64_t frames, int sampleRate) {
    if (frames < 0 || sampleRate <= 0) return "length unknown";
    const double seconds = static_cast<double>(frames) / sampleRate;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%05.2f", static_cast<int>(seconds / 60),
                  seconds - 60.0 * static_cast<int>(seconds / 60));
    return text;
}

// The mono option matters for one-channel files alone: stereo passes with or without it, and six
// channels are refused either way. processAll relies on this, as its branch for other layouts
// reads one sample per frame.
void checkInputLayout(const AudioFormat& format, const std::string& path, bool mono) {
    if (format.channels == 2) return;
    if (format.channels == 1) {
        if (mono) return;
        throw CommandError(kExitInput, path + " is mono, not stereo; add --mono to process it with the same signal "
                                              "on both channels");
    }
    throw CommandError(kExitInput, path + " has " + std::to_string(format.channels) +
                                       " channels; only stereo files (2 channels) can be processed");
}

}  // namespace

int runProcess(const std::vector<std::string>& argList, std::ostream& out, std::ostream& err) {
    OptionDescriptions acceptedOptions;
    acceptedOptions.withValue = {"program", "param", "block", "sample-type"};
    acceptedOptions.flags = {"double", "mono"};
    const Arguments args(argList, acceptedOptions);
    if (args.positionals().size() != 3)
        throw CommandError(kExitUsage, "process needs PLUGIN IN OUT (see ambivell-host --help)");
    const std::string& pluginPath = args.positionals()[0];
    const std::string& inPath = args.positionals()[1];
    const std::string& outPath = args.positionals()[2];
    const size_t block = blockSize(args);
    const bool doublePrecision = args.has("double");

    auto reader = openAudioReader(inPath);
    const AudioFormat& inFormat = reader->format();
    checkInputLayout(inFormat, inPath, args.has("mono"));
    // Comes before the output is opened, because the input is still being read while the output is
    // written.
    checkNotSameFile(inPath, outPath);

    StereoEffect effect(pluginPath);
    AEffect* e = effect.effect();
    // Both the flag and the function pointer are required: a plug-in may set the flag and still
    // leave the pointer null, and processing calls through it.
    if (doublePrecision && (!(e->flags & effFlagsCanDoubleReplacing) || !e->processDoubleReplacing))
        throw CommandError(kExitPlugin, pluginPath + " cannot process in double precision");
    if (!doublePrecision && !e->processReplacing)
        throw CommandError(kExitPlugin, pluginPath + " has no replacing processing");
    // The program goes first, since changing the program can replace the parameter's value and
    // would undo --param.
    if (args.has("program")) effect.selectProgram(args.value("program"));
    if (args.has("param")) effect.setParameterText(args.value("param"));

    // Set before the dispatches below, because the plug-in may ask for these values from inside
    // them and FileHost::callback answers from these fields.
    effect.host().sampleRate = static_cast<float>(inFormat.sampleRate);
    effect.host().blockSize = static_cast<VstInt32>(block);
    PluginInstance& plugin = effect.instance();
    // Rate, block size and precision are given while the plug-in is still switched off; it is then
    // switched on and started. After the run the last two are undone in reverse order.
    plugin.dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(inFormat.sampleRate));
    plugin.dispatch(effSetBlockSize, 0, static_cast<VstIntPtr>(block));
    plugin.dispatch(effSetProcessPrecision, 0, doublePrecision ? 1 : 0);
    plugin.dispatch(effMainsChanged, 0, 1);
    plugin.dispatch(effStartProcess);

    OutputFile outFile(outPath);
    auto writer = createAudioWriter(outFile.fd(), outPath, inFormat, 2, args.value("sample-type"));
    Levels levels;
    {
        // The inner scope ends the progress bar before the report is printed.
        ProgressBar progress(stderr, ProgressBar::isTerminal(stderr), inFormat.frames, inFormat.sampleRate);
        if (doublePrecision) {
            processAll<double>(*reader, *writer, plugin, block, levels, progress, outPath);
        } else {
            processAll<float>(*reader, *writer, plugin, block, levels, progress, outPath);
        }
    }
    plugin.dispatch(effStopProcess);
    plugin.dispatch(effMainsChanged, 0, 0);
    writer->finish();
    // A last look for a signal that came after the final read; past commit the output stands.
    stopIfInterrupted(outPath);
    outFile.commit();

    out << "input:   " << inPath << " (" << inFormat.description << ", " << inFormat.sampleRate << " Hz, "
        << (inFormat.channels == 1 ? "mono, used on both channels" : "stereo") << ", "
        << duration(inFormat.frames, inFormat.sampleRate) << "), peak " << decibelsFullScale(levels.input.peak)
        << "\n"
        << "effect:  " << effect.instance().text(effGetEffectName) << ", " << effect.describeSettings() << ", "
        << (doublePrecision ? "double" : "single") << " precision, blocks of " << block << "\n"
        << "output:  " << outPath << " (" << writer->format().description << "), peak "
        << decibelsFullScale(levels.output.peak) << "\n";
    // Only a warning: the exit status stays kExitOk. Float files keep samples past full scale,
    // fixed-point files cannot, hence the two wordings.
    if (levels.output.overFullScale > 0) {
        err << "warning: the output peaks at " << decibelsFullScale(levels.output.peak) << ": "
            << levels.output.overFullScale << " samples are past full scale"
            << (writer->format().isFloat
                    ? " and will clip when played or converted to fixed point; lower the input or the width\n"
                    : " and were clipped in the file; lower the input or the width\n");
    }
    return kExitOk;
}
