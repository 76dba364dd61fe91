/*
 * Runs a batch of audio files through a plug-in on several threads and sums the results up in one
 * exit status. runBatch settles options, output paths and the folder first, then opens one effect
 * per worker and hands them to Batch. There each worker takes the next input index, processes that
 * file with its own effect and queues an Outcome, while the main thread loops in run: it prints
 * what has ended, draws progress and does the work that workers and effects ask of it. The two
 * sides meet in the fields guarded by mutex_, and changed_ wakes the main thread. Because workers
 * can block on the main thread, it must keep serving until active_ is 0 and only then join them.
 */
#include "host/cli/commands/batch_command.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <ostream>
#include <system_error>
#include <thread>

#include "host/cli/commands/arguments.h"
#include "host/cli/audio_files/audio_file.h"
#include "host/cli/commands/batch_outputs.h"
#include "host/cli/commands/progress_bar.h"
#include "host/cli/command_error.h"
#include "host/cli/platform/signals.h"
#include "host/cli/platform/main_thread_calls.h"
#include "host/cli/platform/output_file.h"
#include "host/cli/commands/process_file.h"

namespace {

// Limits the default as well as --jobs. It is a long long so that it compares with parseInt's
// result without a conversion.
constexpr long long kMaxJobs = 256;

// hardware_concurrency may return 0 when the number is unknown, and one worker is used then. A
// machine with 512 processors gets 256 workers by default, while an explicit --jobs 512 is refused
// rather than cut down.
size_t jobCount(const Arguments& args) {
    if (!args.has("jobs")) {
        const unsigned processors = std::thread::hardware_concurrency();
        return processors ? std::min<size_t>(processors, kMaxJobs) : 1;
    }
    long long jobs = 0;
    if (!Arguments::parseInt(args.value("jobs"), &jobs) || jobs < 1 || jobs > kMaxJobs) {
        throw CommandError(kExitUsage, "jobs \"" + args.value("jobs") + "\" must be a whole number from 1 to " +
                                           std::to_string(kMaxJobs));
    }
    return static_cast<size_t>(jobs);
}

// What became of one input.
struct Outcome {
    // Index into the inputs. Files end in whatever order the workers finish them, and run uses
    // this to put each outcome back in its place.
    size_t input = 0;
    // An exit status, or -1, which run sets beforehand for inputs that no worker has taken.
    int status = kExitOk;
    // report and warning are filled on success, error on failure; run prints by status and ignores
    // the others.
    std::string report, warning, error;
};

// Two decimals are kept: 1534 ms becomes "1.53 s".
std::string seconds(std::chrono::steady_clock::duration elapsed) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", std::chrono::duration<double>(elapsed).count());
    return text;
}

// The effects are opened and closed on the batch's own (main) thread, which
// also activates and deactivates them when a worker asks for its next file;
// the workers process on their own threads.
class Batch {
public:
    // inputs and settings are kept by reference and must outlive the Batch. outputs[i] belongs to
    // inputs[i], so both need the same length. The number of effects decides the number of
    // workers.
    Batch(const std::vector<std::string>& inputs, std::vector<std::string> outputs, const ProcessSettings& settings,
          std::vector<std::unique_ptr<StereoEffect>> effects)
        : inputs_(inputs),
          outputs_(std::move(outputs)),
          settings_(settings),
          effects_(std::move(effects)),
          workers_(effects_.size()),
          mainThread_([this] {
              // Holding mutex_ here keeps the wake-up from falling between run's test of its
              // condition and its going to sleep, where it would be missed until the timeout.
              std::lock_guard<std::mutex> lock(mutex_);
              changed_.notify_all();
          }) {
        for (auto& effect : effects_) {
            effect->wakeOnRequests([this] {
                std::lock_guard<std::mutex> lock(mutex_);
                // The flag makes the request visible to run's wait condition; a bare notification
                // would only put it back to sleep.
                requestsAsked_ = true;
                changed_.notify_all();
            });
        }
    }

    // Runs every input and reports each as it ends; returns the outcomes in
    // the order of the inputs (status -1: never started).
    std::vector<Outcome> run(std::ostream& out, std::ostream& err) {
        std::vector<Outcome> outcomes(inputs_.size());
        // An input left over after an interruption keeps this -1, which runBatch counts as not
        // started.
        for (auto& outcome : outcomes) outcome.status = -1;
        std::vector<std::thread> threads;
        for (size_t w = 0; w < effects_.size(); ++w) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Counted before the thread exists: a worker that finds no input left decrements
                // at once, and the unsigned count would wrap below 0.
                ++active_;
            }
            try {
                threads.push_back(startQuietThread([this, w] { work(w); }));
            } catch (const std::system_error& error) {
                // Fewer workers take the same inputs; none is a failure.
                std::lock_guard<std::mutex> lock(mutex_);
                // Takes back the count of the thread that did not start. Otherwise active_ would
                // never reach 0 and the loop below would not end.
                --active_;
                if (threads.empty())
                    throw CommandError(kExitFailed, std::string("cannot start a worker: ") + error.what());
                // The effects from w on stay idle: a failure at w = 5 leaves workers 0 to 4, which
                // share out the same inputs.
                break;
            }
        }

        BatchProgress progress(stderr, BatchProgress::canDraw(stderr));
        size_t finished = 0, failed = 0;
        // Until the last worker has ended: a worker may wait for the main
        // thread until then, also after Ctrl-C.
        for (bool running = true; running;) {
            std::deque<Outcome> ended;
            std::vector<WorkerProgress> workers;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                // The timeout lets the progress be redrawn about ten times a second even when
                // nothing has ended or been asked.
                changed_.wait_for(lock, std::chrono::milliseconds(100), [this] {
                    return !ended_.empty() || active_ == 0 || mainThread_.waiting() || requestsAsked_;
                });
                // Cleared under the lock and before the requests are served, so one that arrives
                // during serving sets it again and gets another round.
                requestsAsked_ = false;
                // Takes the whole queue in one step, so that the printing below does not hold up
                // the workers.
                ended.swap(ended_);
                workers = workers_;
                // Workers queue their outcome before they lower active_, so with active_ at 0
                // nothing more can arrive. Outcomes taken in this round still cause one more,
                // which finds the queue empty and ends the loop.
                running = active_ > 0 || !ended.empty();
            }
            // Runs with mutex_ released: workers need it meanwhile for their progress, and the
            // wake-up callbacks lock it themselves.
            mainThread_.serve();
            // requestsAsked_ does not say which effect asked, so each one is served.
            for (auto& effect : effects_) effect->serveRequests();
            if (!ended.empty()) progress.clear();
            for (auto& outcome : ended) {
                ++finished;
                if (outcome.status != kExitOk) {
                    ++failed;
                    err << "error: " << inputs_[outcome.input] << ": " << outcome.error << " (status " << outcome.status
                        << ")\n";
                } else {
                    out << outcome.report << "\n" << std::flush;
                    err << outcome.warning;
                }
                // Moved last, since the lines above still read its texts. Printing follows the
                // order of finishing, the vector that of the inputs.
                outcomes[outcome.input] = std::move(outcome);
            }
            if (running) progress.show(finished, failed, inputs_.size(), workers);
        }
        // The workers have left their loops by now, so this waits only for the threads to return.
        // A std::thread destroyed without a join would terminate the program.
        for (auto& thread : threads) thread.join();
        return outcomes;
    }

private:
    // Worker w uses effects_[w] and workers_[w] and no other worker's, so an effect never
    // processes two files at once.
    void work(size_t w) {
        for (;;) {
            size_t input;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // An interruption is looked at here only between files. Testing and advancing
                // next_ under one lock gives each index to a single worker.
                if (interruptionSignal() || next_ >= inputs_.size()) {
                    --active_;
                    changed_.notify_all();
                    return;
                }
                input = next_++;
                workers_[w] = WorkerProgress();
                workers_[w].name = inputs_[input];
            }
            Outcome outcome = processOne(w, input);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                workers_[w] = WorkerProgress();
                // Queued before the worker comes back to lower active_; the other order could let
                // run finish without this outcome.
                ended_.push_back(std::move(outcome));
            }
            changed_.notify_all();
        }
    }

    // Turns exceptions into an Outcome, because one that escaped from the thread's function would
    // end the whole program instead of failing a single file.
    Outcome processOne(size_t w, size_t input) {
        Outcome outcome;
        outcome.input = input;
        const std::string& in = inputs_[input];
        const std::string& outPath = outputs_[input];
        try {
            auto reader = openAudioReader(in);
            const AudioFormat& format = reader->format();
            checkInputLayout(format, in, settings_.mono);
            checkNotSameFile(in, outPath);
            {
                // run copies workers_ under the same lock, so it sees the total and the rate
                // together.
                std::lock_guard<std::mutex> lock(mutex_);
                workers_[w].total = format.frames;
                workers_[w].sampleRate = format.sampleRate;
            }
            // The last argument passes work on to the main thread through mainThread_, where run
            // serves it. The progress callback holds the lock just long enough to store one
            // number.
            const ProcessedFile result = processFile(
                *effects_[w], *reader, outPath, settings_,
                [&](int64_t done) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    workers_[w].done = done;
                },
                [this](const std::function<void()>& work) { mainThread_.call(work); });
            outcome.report = "done:    " + in + " -> " + outPath + " (" + result.output.description + "), peak " +
                             decibelsFullScale(result.inputLevel.peak) + " -> " +
                             decibelsFullScale(result.outputLevel.peak);
            outcome.warning = clippingWarning(outPath, result);
        } catch (const CommandError& error) {
            // A CommandError brings its own exit status; other exceptions count as kExitFailed.
            outcome.status = error.status();
            outcome.error = error.what();
        } catch (const std::exception& error) {
            outcome.status = kExitFailed;
            outcome.error = error.what();
        }
        return outcome;
    }

    const std::vector<std::string>& inputs_;
    const std::vector<std::string> outputs_;
    const ProcessSettings& settings_;
    std::vector<std::unique_ptr<StereoEffect>> effects_;

    // Guards next_, active_, requestsAsked_, workers_ and ended_.
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t next_ = 0;
    // Workers that have not yet left work; run loops until it is 0.
    size_t active_ = 0;
    bool requestsAsked_ = false;
    std::vector<WorkerProgress> workers_;
    std::deque<Outcome> ended_;
    // Declared after mutex_ and changed_, which its callback uses, so it is destroyed before them.
    MainThreadCalls mainThread_;
};

}  // namespace

int runBatch(const Arguments& args, std::ostream& out, std::ostream& err) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<std::string>& positionals = args.positionals();
    const std::string folder = args.value("out-dir");
    // Two positionals are the least: the plug-in and one input. An --out-dir with an empty value
    // counts as not given.
    if (positionals.size() < 2 || folder.empty())
        throw CommandError(kExitUsage, "process needs PLUGIN IN... --out-dir DIR (see ambivell-host --help)");
    const std::string& pluginPath = positionals[0];
    // Batch refers to this vector and to settings, so both have to stay alive until run has
    // returned.
    const std::vector<std::string> inputs(positionals.begin() + 1, positionals.end());
    const ProcessSettings settings = processSettings(args);
    const size_t jobs = jobCount(args);
    if (!settings.sampleType.empty() && !isAudioSampleType(settings.sampleType)) {
        throw CommandError(kExitUsage,
                           "unknown sample type \"" + settings.sampleType + "\"; known are " + audioSampleTypeNames());
    }
    std::vector<std::string> outputs = batchOutputPaths(inputs, folder);
    checkOutputFolder(folder);
    // Reports go out while files are under way: a closed pipe must not kill
    // the program before it removes their temporary files.
    stopOnBrokenPipe();

    std::vector<std::unique_ptr<StereoEffect>> effects;
    // No more effects than inputs: --jobs 8 with 3 files opens 3. There is at least one, since
    // jobCount gives 1 or more and inputs is not empty, so effects[0] below exists.
    for (size_t w = 0; w < std::min(jobs, inputs.size()); ++w)
        effects.push_back(openProcessingEffect(pluginPath, args, settings));
    out << "effect:  " << describeProcessing(*effects[0], settings) << "\n"
        << "batch:   " << inputs.size() << (inputs.size() == 1 ? " file" : " files") << " into " << folder << ", "
        << effects.size() << (effects.size() == 1 ? " worker" : " workers") << "\n"
        << std::flush;

    Batch batch(inputs, std::move(outputs), settings, std::move(effects));
    const std::vector<Outcome> outcomes = batch.run(out, err);

    // The worst outcome is the highest status: an interruption above every
    // failure of a file, and 0 only when every file was written.
    int status = kExitOk;
    size_t written = 0, notStarted = 0;
    std::string failures;
    for (const auto& outcome : outcomes) {
        if (outcome.status < 0) {
            ++notStarted;
            continue;
        }
        if (outcome.status == kExitOk) {
            ++written;
            continue;
        }
        status = std::max(status, outcome.status);
        failures +=
            (failures.empty() ? "" : ", ") + inputs[outcome.input] + " (" + std::to_string(outcome.status) + ")";
    }
    const int signal = interruptionSignal();
    // The signal counts only when it kept an input from starting. If the last one had already been
    // taken, the files' own statuses decide.
    if (notStarted && signal) status = std::max(status, kExitInterrupted + signal);

    out << written << " of " << inputs.size() << (inputs.size() == 1 ? " file" : " files") << " written to " << folder
        << " in " << seconds(std::chrono::steady_clock::now() - started);
    // What remains after the other two counts: of 10 inputs with 7 written and 2 not started, 1
    // failed.
    const size_t failed = inputs.size() - written - notStarted;
    if (failed) out << "; " << failed << " failed: " << failures;
    if (notStarted) out << "; " << notStarted << " not started (interrupted)";
    if (status != kExitOk) out << "; exit status " << status;
    out << "\n";
    return status;
}
