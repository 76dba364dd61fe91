/*
 * Runs the process command for a single file and hands the batch form to runBatch. It parses the
 * arguments, opens the input and then the plug-in, streams the audio through processFile, and
 * prints a report to out and a clipping warning to err. The argument count, the block size and the
 * input's layout are checked before the plug-in is loaded.
 */
#include "host/cli/commands/process_command.h"

#include <cstdio>
#include <ostream>

#include "host/cli/commands/arguments.h"
#include "host/cli/audio_files/audio_file.h"
#include "host/cli/commands/batch_command.h"
#include "host/cli/command_error.h"
#include "host/cli/platform/output_file.h"
#include "host/cli/commands/process_file.h"
#include "host/cli/commands/progress_bar.h"

int runProcess(const std::vector<std::string>& argList, std::ostream& out, std::ostream& err) {
    OptionDescriptions acceptedOptions = processOptions();
    // The parser has to know the batch options as well, since the form of the command is chosen
    // from the parsed result.
    acceptedOptions.withValue.insert({"out-dir", "jobs"});
    const Arguments args(argList, acceptedOptions);
    if (args.has("out-dir")) return runBatch(args, out, err);
    if (args.has("jobs")) throw CommandError(kExitUsage, "--jobs goes with --out-dir DIR (see ambivell-host --help)");
    if (args.positionals().size() != 3) {
        throw CommandError(kExitUsage,
                           "process needs PLUGIN IN OUT, or PLUGIN IN... --out-dir DIR "
                           "(see ambivell-host --help)");
    }
    const std::string& pluginPath = args.positionals()[0];
    const std::string& inPath = args.positionals()[1];
    const std::string& outPath = args.positionals()[2];
    const ProcessSettings settings = processSettings(args);

    auto reader = openAudioReader(inPath);
    const AudioFormat& inFormat = reader->format();
    checkInputLayout(inFormat, inPath, settings.mono);
    // Has to come before processFile, which opens outPath for writing.
    checkNotSameFile(inPath, outPath);

    auto effect = openProcessingEffect(pluginPath, args, settings);
    ProcessedFile result;
    {
        // Lives in its own block so that its destructor clears the line before the report is
        // printed, and also when processFile throws.
        ProgressBar progress(stderr, ProgressBar::isTerminal(stderr), inFormat.frames, inFormat.sampleRate);
        result = processFile(
            *effect, *reader, outPath, settings,
            [&](int64_t done) {
                progress.update(done);
                // This thread is the main thread too: between chunks it
                // does what the plug-in asked of it.
                effect->serveRequests();
            },
            runHere);
    }

    out << "input:   " << inPath << " (" << inFormat.description << ", " << inFormat.sampleRate << " Hz, "
        << (inFormat.channels == 1 ? "mono, used on both channels" : "stereo") << ", "
        << durationText(inFormat.frames, inFormat.sampleRate) << "), peak " << decibelsFullScale(result.inputLevel.peak)
        << "\n"
        << "effect:  " << describeProcessing(*effect, settings) << "\n"
        << "output:  " << outPath << " (" << result.output.description << "), peak "
        << decibelsFullScale(result.outputLevel.peak) << "\n";
    err << clippingWarning("the output", result);
    return kExitOk;
}
