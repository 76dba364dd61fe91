// Seeded streams of legal host calls into Ambivell.clap, in the orders CLAP
// allows, with start, stop, process and active flushes on an audio thread of
// their own: activation at any rate and block size, blocks of any length in
// place or not with value events at any frames, flushes, the state saved and
// loaded (good bytes and spoiled ones), presets by good and bad keys, value
// texts into buffers of exact sizes, the editor created and destroyed, and
// the main-thread callback served. A small model keeps the value; every
// output frame must be the widening at the value the model says holds there.
// Run length and seed: see fuzz_run.h (scripts/fuzz.sh runs it long).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/audio_thread.h"
#include "tests/formats/clap/clap_fixture.h"
#include "tests/support/fuzz_run.h"
#include "tests/support/reference_audio.h"

namespace {

constexpr int kStepsPerRound = 400;
// Sizes the input signal and bounds maxFrames_, so processBlock can take any block it draws from
// the start of in_.
constexpr uint32_t kLongestBlock = 4096;
// The value each preset must set, indexed by the number that is its key: "2" gives 0.75.
constexpr float kPresetValues[4] = {0.25f, 0.5f, 0.75f, 1.0f};
// The good keys are exactly "0" to "3". "03" and "1 " check that a leading zero or a trailing
// space is not let through, and the eleven-digit key does not fit in 32 bits.
constexpr const char* kBadKeys[] = {"4", "7", "8", "-1", "03", "00", "", "x", "1 ", "99999999999"};
// Not zero, so a terminator written past the room shows as well.
constexpr char kCanary = 0x5a;

// Each step draws one action, which calls the plug-in and makes the same change to the model:
// value_, active_ and processing_. An action that is not legal in the current state returns an
// empty text without calling. Since all choices come from the seed, adding, removing or reordering
// draws changes what a given seed plays.
class ClapFuzzer {
public:
    explicit ClapFuzzer(uint64_t seed) : choices_(seed), in_(kLongestBlock, static_cast<uint32_t>(seed)) { recreate(); }
    ~ClapFuzzer() { close(); }

    long long calls() const { return calls_; }

    // One call (or a legal sequence of a few) and the checks after it: a
    // description of the first fault, or an empty text.
    std::string step() {
        std::string fault;
        // Four of the sixteen numbers process a block. Number 15 recreates the plug-in only one
        // time in eight, so with even draws about one step in 128 starts afresh.
        switch (choices_.below(16)) {
            case 0: fault = toggleActive(); break;
            case 1: fault = toggleProcessing(); break;
            case 2:
            case 3:
            case 4:
            case 5: fault = processBlock(); break;
            case 6: fault = flushValues(); break;
            case 7: fault = saveState(); break;
            case 8: fault = loadGoodState(); break;
            case 9: fault = loadSpoiledState(); break;
            case 10: fault = loadPreset(); break;
            case 11: fault = valueText(); break;
            case 12: fault = textToValue(); break;
            case 13: fault = editorCreateDestroy(); break;
            case 14:
                host_->serveCallback();
                ++calls_;
                break;
            default:
                if (choices_.oneIn(8)) recreate();
                break;
        }
        if (!fault.empty()) return fault;
        ++calls_;
        const double now = plugin_->value();
        // Compared after each step that found no fault, also when the action should have left the
        // value alone. Widening a float to double loses nothing, so the comparison can be exact.
        if (now != static_cast<double>(value_))
            return "the value is " + std::to_string(now) + ", not " + std::to_string(value_);
        if (host_->wrongThreadCalls.load() != 0) return "a request came on a thread it may not come on";
        return "";
    }

private:
    // The order matters: processing stops on the audio thread, then the plug-in goes, and the host
    // it was created with goes last.
    void close() {
        // Null when the constructor calls recreate for the first time.
        if (!plugin_) return;
        if (processing_) audio_.run([this] { plugin_->stopProcessing(); });
        plugin_.reset();  // deactivates and destroys, on this (the main) thread
        host_.reset();
        active_ = processing_ = false;
    }

    // The model goes back to its start along with the plug-in; 0.25 has to match the value of a
    // new instance. Saved states are dropped, so a state is only loaded into the instance that
    // wrote it. maxFrames_ may stay, as toggleActive sets it before a block can be processed.
    void recreate() {
        close();
        host_ = std::make_unique<ClapHost>();
        plugin_ = createClapPlugin(*host_);
        value_ = 0.25f;
        saved_.clear();
        ++calls_;
    }

    std::string toggleActive() {
        if (active_) {
            // Deactivating is legal only once processing has stopped, so a running plug-in takes
            // two calls here.
            if (processing_) {
                audio_.run([this] { plugin_->stopProcessing(); });
                processing_ = false;
                ++calls_;
            }
            plugin_->deactivate();
            active_ = false;
            return "";
        }
        const double rates[] = {8000, 22050, 44100, 48000, 96000, 192000, 384000};
        // One time in four the rate is an arbitrary whole number from 8000 to 407999 instead of a
        // common one.
        const double rate = choices_.oneIn(4) ? 8000 + choices_.below(400000) : rates[choices_.below(7)];
        // One time in three the limit is 1 to 64 frames, so that very short blocks come up often;
        // otherwise it goes up to 4096.
        maxFrames_ = choices_.oneIn(3) ? 1 + choices_.below(64) : 1 + choices_.below(kLongestBlock);
        const uint32_t minFrames = 1 + choices_.below(maxFrames_);
        if (!plugin_->activate(rate, minFrames, maxFrames_))
            return "activate at " + std::to_string(rate) + " Hz up to " + std::to_string(maxFrames_) + " refused";
        active_ = true;
        return "";
    }

    std::string toggleProcessing() {
        if (!active_) return "";
        // Written on the audio thread and read here straight after run, which relies on run
        // returning only when the job is done.
        bool started = true;
        if (processing_)
            audio_.run([this] { plugin_->stopProcessing(); });
        else
            audio_.run([&] { started = plugin_->startProcessing(); });
        if (!started) return "start_processing refused";
        processing_ = !processing_;
        return "";
    }

    std::string processBlock() {
        if (!processing_) return "";
        const uint32_t frames = 1 + choices_.below(maxFrames_);
        const bool inPlace = choices_.oneIn(2);
        // Value events at frames in order, some at the same frame.
        InputEvents events;
        std::vector<std::pair<uint32_t, float>> changes;
        uint32_t at = 0;
        for (uint32_t n = choices_.below(5); n > 0; --n) {
            // Adding to the previous frame keeps the events in order, and the cap keeps them
            // inside the block. In a block of 10, frame 6 plus a draw of 7 gives 9, and later
            // events then stay at 9 too.
            at = std::min(frames - 1, at + choices_.below(frames));
            changes.emplace_back(at, choices_.value());
            events.addValue(at, 0, changes.back().second);
        }
        // Copies, because an in-place call overwrites its input while the check below still needs
        // the original samples from in_.
        std::vector<float> l(in_.left.begin(), in_.left.begin() + frames),
            r(in_.right.begin(), in_.right.begin() + frames);
        // One sample longer than the block: the last -7 must survive, or the plug-in wrote too
        // far. In-place blocks have no such guard sample.
        std::vector<float> outL(frames + 1, -7.0f), outR(frames + 1, -7.0f);
        float* inputs[2] = {l.data(), r.data()};
        float* outputs[2] = {inPlace ? l.data() : outL.data(), inPlace ? r.data() : outR.data()};
        int32_t status = 0;
        audio_.run([&] { status = plugin_->process(inputs, outputs, frames, events, nullptr); });
        if (status != CLAP_PROCESS_CONTINUE) return "process of " + std::to_string(frames) + " frames failed";
        size_t next = 0;
        // Replays the changes over the value held before the block. From 0.25 with 0.5 and 0.9
        // both at frame 3, frames 0 to 2 are expected at 0.25 and the rest at 0.9.
        float g = value_;
        for (uint32_t i = 0; i < frames; ++i) {
            while (next < changes.size() && changes[next].first <= i) g = changes[next++].second;
            float wantL, wantR;
            reference::widen(in_.left[i], in_.right[i], g, wantL, wantR);
            if (!reference::sameSample(outputs[0][i], wantL) || !reference::sameSample(outputs[1][i], wantR))
                return "frame " + std::to_string(i) + " of " + std::to_string(frames) + (inPlace ? " in place" : "") +
                       " is not the widening at " + std::to_string(g);
        }
        if (!inPlace && (outL[frames] != -7.0f || outR[frames] != -7.0f)) return "written past the block";
        // Every event lies inside the block, so the loop has used them all and g is the last
        // value.
        value_ = g;
        return "";
    }

    std::string flushValues() {
        InputEvents events;
        float last = value_;
        // One to three values, all at time 0, of which the last must hold. They are drawn before
        // the check for processing, so the step uses up choices even when it does not flush.
        for (uint32_t n = 1 + choices_.below(3); n > 0; --n) {
            last = choices_.value();
            events.addValue(0, 0, last);
        }
        // While active a flush belongs to the audio thread, and not while
        // processing (process carries the events then).
        if (processing_) return "";
        if (active_)
            audio_.run([&] { plugin_->flush(events, nullptr); });
        else
            plugin_->flush(events, nullptr);
        value_ = last;
        return "";
    }

    std::string saveState() {
        std::vector<uint8_t> bytes;
        const StreamLimits limits{1 + choices_.below(64), -1};
        if (!plugin_->save(&bytes, limits)) return "save failed";
        // Keeps the four newest states and drops the oldest.
        if (saved_.size() >= 4) saved_.erase(saved_.begin());
        // The value is stored beside the bytes, as it is what loading them must bring back.
        saved_.push_back({bytes, value_});
        return "";
    }

    std::string loadGoodState() {
        if (saved_.empty()) return "";
        const Saved& state = saved_[choices_.below(static_cast<uint32_t>(saved_.size()))];
        // Called from this thread in whatever state the plug-in is, active and processing
        // included.
        if (!plugin_->load(state.bytes, StreamLimits{1 + choices_.below(64), -1})) return "a saved state was refused";
        value_ = state.value;
        return "";
    }

    // value_ is left as it was, so the check in step also shows whether a refused load changed the
    // value.
    std::string loadSpoiledState() {
        std::vector<uint8_t> bytes;
        if (!saved_.empty()) bytes = saved_[choices_.below(static_cast<uint32_t>(saved_.size()))].bytes;
        switch (choices_.below(4)) {
            // Always shorter than the saved state: 20 bytes would be cut to somewhere between 0
            // and 19.
            case 0: bytes.resize(choices_.below(static_cast<uint32_t>(bytes.size()))); break;
            // A complete state with a single byte too many must be refused as well.
            case 1: bytes.push_back(static_cast<uint8_t>(choices_.below(256))); break;
            case 2:
                if (!bytes.empty()) bytes[0] ^= 0x20;  // the magic
                break;
            default:
                bytes.assign(choices_.below(300), 0);
                for (uint8_t& b : bytes) b = static_cast<uint8_t>(choices_.below(256));
                // Keeps chance from producing the first byte of a real state.
                if (!bytes.empty() && bytes[0] == 'A') bytes[0] = 'B';
                break;
        }
        if (plugin_->load(bytes, StreamLimits{1 + choices_.below(64), -1})) return "spoiled state bytes were loaded";
        return "";
    }

    std::string loadPreset() {
        const auto* presets = plugin_->extension<clap_plugin_preset_load>(CLAP_EXT_PRESET_LOAD);
        if (!presets) return "no preset-load extension";
        const bool good = choices_.oneIn(2);
        // Drawn from the four presets or from the bad keys; k then serves as the key itself or as
        // an index into kBadKeys.
        const uint32_t k = choices_.below(good ? 4 : static_cast<uint32_t>(sizeof kBadKeys / sizeof kBadKeys[0]));
        const std::string key = good ? std::to_string(k) : kBadKeys[k];
        const bool loaded =
            presets->from_location(plugin_->plugin(), CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, key.c_str());
        // Catches both faults, a good key refused and a bad one loaded.
        if (loaded != good) return "preset key \"" + key + "\" " + (loaded ? "loaded" : "refused");
        if (good) value_ = kPresetValues[k];
        return "";
    }

    // The text in exactly the room given: terminated within it, nothing
    // written beyond, and the start of the text a roomy buffer gets.
    std::string valueText() {
        const clap_plugin_params* params = plugin_->params();
        const double value = choices_.oneIn(2) ? static_cast<double>(value_) : choices_.value();
        char full[256];
        if (!params->value_to_text(plugin_->plugin(), 0, value, full, sizeof full)) return "no text for a value";
        if (!std::memchr(full, 0, sizeof full)) return "an unterminated text";
        // From room for the terminator alone to a little more than needed. A text of 5 characters
        // needs 6 bytes and gets between 1 and 9.
        const uint32_t room = 1 + choices_.below(static_cast<uint32_t>(std::strlen(full)) + 4);
        // The 8 bytes past the room are never offered to the plug-in and must keep the canary,
        // whether or not it gives a text.
        std::vector<char> buffer(room + 8, kCanary);
        const bool given = params->value_to_text(plugin_->plugin(), 0, value, buffer.data(), room);
        for (size_t i = room; i < buffer.size(); ++i)
            if (buffer[i] != kCanary) return "a text of room " + std::to_string(room) + " written past it";
        // A refusal is accepted. A text that is given may be cut short but not altered: "0.2"
        // would pass for "0.25", "0.3" would not.
        if (given) {
            const char* end = static_cast<const char*>(std::memchr(buffer.data(), 0, room));
            if (!end) return "a text of room " + std::to_string(room) + " unterminated";
            const std::string text(buffer.data(), static_cast<size_t>(end - buffer.data()));
            if (std::string(full).compare(0, text.size(), text) != 0)
                return "text \"" + text + "\" is not the start of \"" + full + "\"";
        }
        return "";
    }

    std::string textToValue() {
        const clap_plugin_params* params = plugin_->params();
        const float value = choices_.value();
        char text[256];
        if (!params->value_to_text(plugin_->plugin(), 0, value, text, sizeof text)) return "no text for a value";
        // -1 lies outside the range, so a call that reports success without writing a value fails
        // the next check.
        double back = -1;
        if (!params->text_to_value(plugin_->plugin(), 0, text, &back))
            return "its own text \"" + std::string(text) + "\" refused";
        // Written as a negated range so that NaN, for which both comparisons are false, is caught
        // too.
        if (!(back >= 0.0 && back <= 1.0)) return "text \"" + std::string(text) + "\" read as " + std::to_string(back);
        const char* junk[] = {"", "abc", "nan", "1e999", "-", "12 dB dB"};
        double ignored = 0;
        // Whether junk is accepted does not matter here; the check in step sees to it that the
        // plug-in's value has not moved.
        params->text_to_value(plugin_->plugin(), 0, junk[choices_.below(6)], &ignored);
        return "";
    }

    std::string editorCreateDestroy() {
        const clap_plugin_gui* gui = plugin_->gui();
        if (!gui) return "no gui extension";
        const char* api = ClapHostWindowApi();
        if (!gui->is_api_supported(plugin_->plugin(), api, false)) return "";
        if (!gui->create(plugin_->plugin(), api, false)) return "";  // no window system here
        // Fixes the scale, so the size expected below does not depend on the desktop's DPI.
        gui->set_scale(plugin_->plugin(), 1.0);
        uint32_t width = 0, height = 0;
        if (!gui->get_size(plugin_->plugin(), &width, &height) || width != 237 || height != 305)
            return "editor size " + std::to_string(width) + " x " + std::to_string(height);
        gui->destroy(plugin_->plugin());
        // Counts create, set_scale, get_size and destroy; step adds one more, for
        // is_api_supported.
        calls_ += 4;
        return "";
    }

    static const char* ClapHostWindowApi() {
#if defined(_WIN32)
        return CLAP_WINDOW_API_WIN32;
#else
        return CLAP_WINDOW_API_X11;
#endif
    }

    struct Saved {
        std::vector<uint8_t> bytes;
        float value;
    };

    FuzzChoices choices_;
    StereoSignal in_;
    AudioThread audio_;
    std::unique_ptr<ClapHost> host_;
    std::unique_ptr<ClapInstance> plugin_;
    // processing_ is only ever true while active_ is, and both follow calls that have already been
    // made.
    bool active_ = false, processing_ = false;
    // The limit given at the last activation; no block may be longer.
    uint32_t maxFrames_ = 1;
    // What the plug-in's value must be now, kept as a float like the values sent to it.
    float value_ = 0.25f;
    std::vector<Saved> saved_;
    long long calls_ = 0;
};

TEST(ClapFuzz, SeededLegalHostCallsAgreeWithTheModel) {
    // The fuzzer can be neither copied nor moved, because of its unique_ptr members and its own
    // destructor. The lambda therefore has to return it as a temporary, built directly in its
    // final place.
    runFuzzRounds("CLAP", kStepsPerRound, [](uint64_t seed) { return ClapFuzzer(seed); });
}

}  // namespace
