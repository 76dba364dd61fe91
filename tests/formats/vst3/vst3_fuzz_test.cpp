// Seeded streams of legal host calls into Ambivell.vst3 through its module
// functions, in the orders VST 3 allows, with setProcessing and process on
// an audio thread of their own: setup at any rate and block size, activation
// and deactivation, blocks of any length in place or not with gain, bypass
// and program points at any frames, parameter-only blocks, the controller's
// values and texts, the component state saved and loaded (good bytes and
// spoiled ones), the editor's view made and released. A small model keeps
// gain, program and bypass; every output frame must be the widening at the
// gain the model says holds there, or the input while bypassed.
// Run length and seed: see fuzz_run.h (scripts/fuzz.sh runs it long).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/audio_thread.h"
#include "tests/support/fuzz_run.h"
#include "tests/support/reference_audio.h"
#include "tests/formats/vst3/vst3_fixture.h"

namespace {

using namespace vst3;
using ambivell_vst3::kBypassId;
using ambivell_vst3::kGainId;
using ambivell_vst3::kProgramId;

constexpr int kStepsPerRound = 400;
constexpr int32_t kLongestBlock = 4096;
constexpr int kPrograms = 4;
// Indexed by program number. The first entry equals the gain a fresh Model starts with, so program
// 0 and gain 0.25 agree from the start.
constexpr float kProgramGains[kPrograms] = {0.25f, 0.5f, 0.75f, 1.0f};

// The values the plug-in's parameters should read at the moment. Choosing a program overwrites the
// gain, but a later gain change leaves the program number alone, so the two need not match.
struct Model {
    float gain = 0.25f;
    int program = 0;
    bool bypass = false;
};

// Spreads the program numbers evenly over 0 to 1: the four programs sit at 0, 1/3, 2/3 and 1.
double programValue(int program) { return static_cast<double>(program) / (kPrograms - 1); }

// Each step draws at most one kind of host action, applies it to the plug-in and to the model,
// then compares the two. The flags active_ and processing_ record what the host has switched on
// and decide which calls are legal; processing_ is true only while active_ is. The choices and the
// input signal both come from the one seed, so a seed repeats its sequence of calls.
class Vst3Fuzzer {
public:
    // The input is made once at the longest block's length and never written to again; each block
    // works on a copy of its beginning.
    explicit Vst3Fuzzer(uint64_t seed) : choices_(seed), in_(kLongestBlock, static_cast<uint32_t>(seed)) { recreate(); }
    ~Vst3Fuzzer() { close(); }

    long long calls() const { return calls_; }

    // Returns an empty string while plug-in and model agree, else a description of the fault. An
    // action that is not legal in the present state is skipped, and the model is still compared
    // afterwards.
    std::string step() {
        std::string fault;
        switch (choices_.below(16)) {
            case 0: fault = toggleActive(); break;
            case 1: fault = toggleProcessing(); break;
            case 2:
            case 3:
            case 4:
            case 5: fault = processBlock(false); break;
            case 6: fault = processBlock(true); break;
            case 7: fault = setFromController(); break;
            case 8: fault = saveState(); break;
            case 9: fault = loadGoodState(); break;
            case 10: fault = loadSpoiledState(); break;
            case 11: fault = texts(); break;
            case 12: fault = viewMadeAndReleased(); break;
            // The draws 13 to 15 usually do nothing and only now and then start over with a fresh
            // plug-in, so that state can build up over many steps in between.
            default:
                if (choices_.oneIn(8)) recreate();
                break;
        }
        if (!fault.empty()) return fault;
        ++calls_;
        return checkModel();
    }

private:
    // Winds down in the order a host must: processing off on the audio thread, then deactivation,
    // then the plug-in, and last the context it was created with. Does nothing when there is no
    // plug-in, as on the first call from the constructor.
    void close() {
        if (!plugin_) return;
        if (processing_) audio_.run([this] { plugin_->startProcessing(false); });
        if (active_) plugin_->activate(false);
        plugin_.reset();
        context_.reset();
        active_ = processing_ = false;
    }

    // The model goes back to its defaults together with the plug-in, and the saved states are
    // dropped, so a load only ever uses bytes saved by the same instance.
    void recreate() {
        close();
        context_ = std::make_unique<HostContext>();
        plugin_ = createVst3Plugin(*context_);
        model_ = Model();
        saved_.clear();
        ++calls_;
    }

    std::string checkModel() {
        calls_ += 3;
        // The comparison is exact: the model holds a float, and widening a float to double loses
        // nothing, so the plug-in must report precisely the float nearest to what it was given.
        if (plugin_->normalized(kGainId) != static_cast<double>(model_.gain))
            return "gain " + std::to_string(plugin_->normalized(kGainId)) + ", not " + std::to_string(model_.gain);
        if (plugin_->normalized(kBypassId) != (model_.bypass ? 1.0 : 0.0)) return "bypass is not as set";
        if (plugin_->normalized(kProgramId) != programValue(model_.program))
            return "program " + std::to_string(plugin_->normalized(kProgramId)) + ", not " +
                   std::to_string(model_.program);
        return "";
    }

    std::string toggleActive() {
        if (active_) {
            // Processing has to stop before deactivation, and on the audio thread, where it was
            // started.
            if (processing_) {
                audio_.run([this] { plugin_->startProcessing(false); });
                processing_ = false;
                ++calls_;
            }
            if (!plugin_->activate(false)) return "setActive(false) refused";
            active_ = false;
            return "";
        }
        const double rates[] = {8000, 22050, 44100, 48000, 96000, 192000, 384000};
        const double rate = choices_.oneIn(4) ? 8000 + choices_.below(400000) : rates[choices_.below(7)];
        // The limit lies between 1 and 64 frames in some setups, to stress tiny blocks, and
        // otherwise between 1 and kLongestBlock, which is also as much input as in_ holds. Setup
        // comes before activation, while the plug-in is still inactive.
        maxBlock_ = choices_.oneIn(3) ? 1 + static_cast<int32_t>(choices_.below(64))
                                      : 1 + static_cast<int32_t>(choices_.below(kLongestBlock));
        if (!plugin_->setup(maxBlock_, rate)) return "setupProcessing refused";
        if (!plugin_->activate(true)) return "setActive(true) refused";
        calls_ += 2;
        active_ = true;
        return "";
    }

    std::string toggleProcessing() {
        if (!active_) return "";
        bool done = true;
        const bool on = !processing_;
        // The lambda writes to a local that is read on the next line, so this relies on run
        // returning only after the job has finished.
        audio_.run([&] { done = plugin_->startProcessing(on); });
        if (!done) return "setProcessing refused";
        processing_ = on;
        return "";
    }

    // Points for gain, bypass and program at frames in order; the model's
    // values piece by piece, as the points say from which frame each holds.
    std::string processBlock(bool flushOnly) {
        if (!processing_) return "";
        const int32_t frames =
            flushOnly ? 0 : 1 + static_cast<int32_t>(choices_.below(static_cast<uint32_t>(maxBlock_)));
        ParameterChanges changes;
        struct Point {
            int32_t at;
            ParamID id;
            double value;
        };
        std::vector<Point> points;
        const ParamID ids[3] = {kGainId, kBypassId, kProgramId};
        for (const ParamID id : ids) {
            if (!choices_.oneIn(3)) continue;
            int32_t at = 0;
            // One to three points per chosen parameter, at frames that never go backwards. In a
            // block of 100 frames, a point at 60 followed by a draw of 70 is held at 99, the last
            // frame. A parameter-only block keeps every point at 0.
            for (uint32_t n = 1 + choices_.below(3); n > 0; --n) {
                if (frames > 0)
                    at = std::min(frames - 1, at + static_cast<int32_t>(choices_.below(static_cast<uint32_t>(frames))));
                double value = id == kGainId     ? choices_.value()
                               : id == kBypassId ? (choices_.oneIn(3) ? 1.0 : 0.0)
                                                 : programValue(static_cast<int>(choices_.below(kPrograms)));
                points.push_back({at, id, value});
                changes.add(id, at, value);
            }
        }
        // Ties at a frame: program, then bypass, then gain; else by frame.
        const auto rank = [](ParamID id) { return id == kProgramId ? 0 : id == kBypassId ? 1 : 2; };
        // A program sets the gain too, so a gain point at the same frame must be applied after it:
        // program 2 and gain 0.1 both at frame 5 leave 0.1, not 0.75. The sort is stable so that
        // several points of one parameter at one frame keep their order and the last one wins.
        std::stable_sort(points.begin(), points.end(), [&](const Point& a, const Point& b) {
            return a.at != b.at ? a.at < b.at : rank(a.id) < rank(b.id);
        });
        const bool inPlace = choices_.oneIn(2);
        // Copies, because an in-place block overwrites its input while the expected samples are
        // still computed from in_.
        std::vector<float> l(in_.left.begin(), in_.left.begin() + frames),
            r(in_.right.begin(), in_.right.begin() + frames);
        // One slot more than the block, filled with a marker value; the slot after the last frame
        // must still hold it when the plug-in returns.
        std::vector<float> outL(static_cast<size_t>(frames) + 1, -7.0f), outR(static_cast<size_t>(frames) + 1, -7.0f);
        float* inputs[2] = {l.data(), r.data()};
        float* outputs[2] = {inPlace ? l.data() : outL.data(), inPlace ? r.data() : outR.data()};
        tresult result = kResultOk;
        audio_.run([&] {
            result = flushOnly ? plugin_->flush(&changes) : plugin_->process(inputs, outputs, frames, &changes);
        });
        if (result != kResultOk) return "process of " + std::to_string(frames) + " frames refused";
        size_t next = 0;
        // Runs one turn past the last frame. With 0 frames that is the only turn: it applies all
        // points to the model and leaves before any sample is compared. In a normal block, a point
        // takes effect from its own frame on, before that frame is checked.
        for (int32_t i = 0; i <= frames; ++i) {
            while (next < points.size() && (points[next].at <= i || i == frames)) {
                const Point& p = points[next++];
                if (p.id == kGainId) {
                    model_.gain = static_cast<float>(p.value);
                } else if (p.id == kBypassId) {
                    model_.bypass = p.value >= 0.5;
                } else {
                    // Rounds to the nearest program, since thirds are not exact in binary: 2/3
                    // gives about 2.5 after adding the half and is cut to 2.
                    model_.program = static_cast<int>(p.value * (kPrograms - 1) + 0.5);
                    model_.gain = kProgramGains[model_.program];
                }
            }
            if (i == frames) break;
            float wantL = in_.left[static_cast<size_t>(i)], wantR = in_.right[static_cast<size_t>(i)];
            if (!model_.bypass) reference::widen(wantL, wantR, model_.gain, wantL, wantR);
            if (!reference::sameSample(outputs[0][i], wantL) || !reference::sameSample(outputs[1][i], wantR))
                return "frame " + std::to_string(i) + " of " + std::to_string(frames) + (inPlace ? " in place" : "") +
                       (model_.bypass ? " bypassed" : " is not the widening at " + std::to_string(model_.gain));
        }
        if (!inPlace && (outL[static_cast<size_t>(frames)] != -7.0f || outR[static_cast<size_t>(frames)] != -7.0f))
            return "written past the block";
        return "";
    }

    std::string setFromController() {
        if (processing_) return "";  // the host sends changes through process then
        const uint32_t which = choices_.below(3);
        if (which == 0) {
            // Stored as a float first and sent from there, so the plug-in receives exactly the
            // value that checkModel expects back.
            model_.gain = choices_.value();
            if (plugin_->setNormalized(kGainId, model_.gain) != kResultOk) return "gain refused";
        } else if (which == 1) {
            model_.bypass = choices_.oneIn(2);
            if (plugin_->setNormalized(kBypassId, model_.bypass ? 1.0 : 0.0) != kResultOk) return "bypass refused";
        } else {
            model_.program = static_cast<int>(choices_.below(kPrograms));
            model_.gain = kProgramGains[model_.program];
            if (plugin_->setNormalized(kProgramId, programValue(model_.program)) != kResultOk) return "program refused";
        }
        return "";
    }

    std::string saveState() {
        std::vector<uint8_t> bytes;
        if (!plugin_->saveState(&bytes, MemoryStream::Limits{1 + static_cast<int32_t>(choices_.below(32)), -1}))
            return "getState failed";
        // Keeps the four newest states, so a load can go back past several changes.
        if (saved_.size() >= 4) saved_.erase(saved_.begin());
        saved_.push_back({bytes, model_});
        return "";
    }

    std::string loadGoodState() {
        if (saved_.empty() || processing_) return "";
        const Saved& state = saved_[choices_.below(static_cast<uint32_t>(saved_.size()))];
        if (plugin_->loadState(state.bytes, MemoryStream::Limits{1 + static_cast<int32_t>(choices_.below(32)), -1}) !=
            kResultOk)
            return "a saved state was refused";
        // The whole model is replaced, so the comparison after this step shows whether gain,
        // program and bypass all came back from the bytes.
        model_ = state.model;
        return "";
    }

    // Every variant must be refused. The model is left untouched, so the comparison after the step
    // also shows that a refused load changed none of the three parameters.
    std::string loadSpoiledState() {
        if (processing_) return "";
        std::vector<uint8_t> bytes;
        if (!saved_.empty()) bytes = saved_[choices_.below(static_cast<uint32_t>(saved_.size()))].bytes;
        switch (choices_.below(3)) {
            // A saved state cut short by at least one byte, possibly down to nothing.
            case 0: bytes.resize(choices_.below(static_cast<uint32_t>(bytes.size()))); break;
            case 1:
                if (!bytes.empty()) bytes[0] ^= 0x20;  // the magic
                break;
            default:
                bytes.assign(choices_.below(40), 0);
                for (uint8_t& b : bytes) b = static_cast<uint8_t>(choices_.below(256));
                // Random bytes must not happen to start as a genuine state does, since a load that
                // succeeds counts as a fault here.
                if (!bytes.empty() && bytes[0] == 'A') bytes[0] = 'B';
                break;
        }
        if (plugin_->loadState(bytes) == kResultOk) return "spoiled state bytes were loaded";
        return "";
    }

    std::string texts() {
        // The draw is used as the parameter id itself, so all three parameters are reached only if
        // their ids are 0, 1 and 2.
        const ParamID id = choices_.below(3);
        const double value = id == kGainId     ? choices_.value()
                             : id == kBypassId ? choices_.below(2)
                                               : programValue(static_cast<int>(choices_.below(kPrograms)));
        const std::string text = plugin_->valueText(id, value);
        if (text == "(refused)" || text.empty()) return "no text for parameter " + std::to_string(id);
        // Starts outside the valid range, so a call that reports success without writing a value
        // is caught by the range check below.
        double back = -1;
        if (!plugin_->textValue(id, text, &back)) return "its own text \"" + text + "\" refused";
        // Written as a negated range so that a NaN fails as well.
        if (!(back >= 0.0 && back <= 1.0)) return "text \"" + text + "\" read as " + std::to_string(back);
        // Bypass and program have few values and must survive the trip through text exactly; for
        // the gain only the range is checked.
        if (id != kGainId && back != value) return "text \"" + text + "\" read back as " + std::to_string(back);
        const char* junk[] = {"", "abc", "nan", "1e999", "-", "12 dB dB"};
        double ignored = 0;
        // Whether the junk is accepted does not matter; the call must return, and the comparison
        // after the step shows that it left the parameters alone.
        plugin_->textValue(id, junk[choices_.below(6)], &ignored);
        calls_ += 2;
        return "";
    }

    // The view is never attached, so this needs no window or display. Its size has to be known
    // already at that point.
    std::string viewMadeAndReleased() {
        IPlugView* view = plugin_->createView();
        if (!view) return "no editor view";
        ViewRect size{};
        if (view->vtbl->getSize(view, &size) != kResultOk || size.right - size.left != 237 ||
            size.bottom - size.top != 305)
            return "the view's size";
        view->vtbl->release(view);
        calls_ += 2;
        return "";
    }

    // A state's bytes together with the model at the moment of saving, which is what loading them
    // must restore.
    struct Saved {
        std::vector<uint8_t> bytes;
        Model model;
    };

    FuzzChoices choices_;
    StereoSignal in_;
    AudioThread audio_;
    std::unique_ptr<HostContext> context_;
    std::unique_ptr<Vst3Instance> plugin_;
    bool active_ = false, processing_ = false;
    // The block size given to the last setup; processBlock never asks for more frames than this.
    int32_t maxBlock_ = 1;
    Model model_;
    std::vector<Saved> saved_;
    long long calls_ = 0;
};

TEST(Vst3Fuzz, SeededLegalHostCallsAgreeWithTheModel) {
    // The fuzzer can be neither copied nor moved, because of its unique_ptr members and its own
    // destructor, so the lambda has to return it as a temporary that is built in place.
    runFuzzRounds("VST 3", kStepsPerRound, [](uint64_t seed) { return Vst3Fuzzer(seed); });
}

}  // namespace
