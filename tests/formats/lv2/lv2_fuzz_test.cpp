// Seeded streams of legal host calls into the LV2 DSP library through lilv,
// in the orders LV2 allows, with connect_port and run on an audio thread of
// their own: instances at any sample rate, activation and deactivation,
// ports connected to fresh buffers in place or not, runs of any length with
// the control port changed between them (to any value, and to the presets'
// values as lilv reads them), instances freed and made again. Every output
// frame must be the widening at the control port's value, and nothing may be
// written past the block. Run length and seed: see fuzz_run.h.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/audio_thread.h"
#include "tests/support/fuzz_run.h"
#include "tests/formats/lv2/lilv_bundle.h"
#include "formats/lv2/lv2_ports.h"
#include "tests/support/reference_audio.h"

namespace {

using namespace ambivell_lv2;

constexpr int kStepsPerRound = 400;
constexpr uint32_t kLongestRun = 4096;
constexpr float kUntouched = -77.0f;

class Lv2Fuzzer {
public:
    Lv2Fuzzer(LilvBundle& bundle, const std::vector<float>& presetValues, uint64_t seed)
        : bundle_(bundle), presetValues_(presetValues), choices_(seed) {
        for (auto* channel : {&inL_, &inR_}) {
            channel->resize(kLongestRun);
            for (float& sample : *channel)
                sample = static_cast<float>(static_cast<int32_t>(choices_.next() >> 32)) / 2147483648.0f;
        }
        for (float* extreme : {&inL_[7], &inR_[9], &inL_[100]}) *extreme = 1.0f;
        inR_[7] = -1.0f;
    }
    ~Lv2Fuzzer() { free(); }

    long long calls() const { return calls_; }

    std::string step() {
        std::string fault;
        switch (choices_.below(10)) {
            case 0:
                if (instance_ && !choices_.oneIn(4)) break;
                instantiate();
                if (!instance_) fault = "no instance";
                break;
            case 1: toggleActive(); break;
            case 2: connect(); break;
            case 3: gain_ = presetValues_[choices_.below(static_cast<uint32_t>(presetValues_.size()))]; break;
            case 4: gain_ = choices_.value(); break;
            default: fault = run(); break;
        }
        return fault;
    }

private:
    struct InstanceDeleter {
        void operator()(LilvInstance* instance) const { lilv_instance_free(instance); }
    };

    void free() {
        if (!instance_) return;
        if (active_) lilv_instance_deactivate(instance_.get());
        instance_.reset();
        active_ = connected_ = false;
        calls_ += 2;
    }

    void instantiate() {
        free();
        const double rates[] = {8000, 22050, 44100, 48000, 96000, 192000};
        const double rate = choices_.oneIn(4) ? 1000 + choices_.below(400000) : rates[choices_.below(6)];
        instance_.reset(lilv_plugin_instantiate(bundle_.plugin(), rate, nullptr));
        ++calls_;
    }

    void toggleActive() {
        if (!instance_) return;
        if (active_)
            lilv_instance_deactivate(instance_.get());
        else
            lilv_instance_activate(instance_.get());
        active_ = !active_;
        ++calls_;
    }

    // Fresh buffers, so that an instance holding on to old pointers shows.
    void connect() {
        if (!instance_) return;
        inPlace_ = choices_.oneIn(2);
        const size_t room = kLongestRun + 1;
        ioL_.assign(room, kUntouched);
        ioR_.assign(room, kUntouched);
        outL_.assign(room, kUntouched);
        outR_.assign(room, kUntouched);
        audio_.run([this] {
            LilvInstance* instance = instance_.get();
            lilv_instance_connect_port(instance, kInLeft, inPlace_ ? ioL_.data() : inL_.data());
            lilv_instance_connect_port(instance, kInRight, inPlace_ ? ioR_.data() : inR_.data());
            lilv_instance_connect_port(instance, kOutLeft, inPlace_ ? ioL_.data() : outL_.data());
            lilv_instance_connect_port(instance, kOutRight, inPlace_ ? ioR_.data() : outR_.data());
            lilv_instance_connect_port(instance, kGain, &gain_);
        });
        connected_ = true;
        calls_ += 5;
    }

    std::string run() {
        if (!instance_ || !active_ || !connected_) return "";
        const uint32_t frames = choices_.oneIn(8) ? choices_.below(3) : choices_.below(kLongestRun + 1);
        if (inPlace_) {
            std::copy(inL_.begin(), inL_.begin() + frames, ioL_.begin());
            std::copy(inR_.begin(), inR_.begin() + frames, ioR_.begin());
        }
        float* l = inPlace_ ? ioL_.data() : outL_.data();
        float* r = inPlace_ ? ioR_.data() : outR_.data();
        l[frames] = r[frames] = kUntouched;
        const float g = gain_;
        audio_.run([&] { lilv_instance_run(instance_.get(), frames); });
        ++calls_;
        for (uint32_t i = 0; i < frames; ++i) {
            float wantL, wantR;
            reference::widen(inL_[i], inR_[i], g, wantL, wantR);
            if (!reference::sameSample(l[i], wantL) || !reference::sameSample(r[i], wantR))
                return "frame " + std::to_string(i) + " of " + std::to_string(frames) + (inPlace_ ? " in place" : "") +
                       " is not the widening at " + std::to_string(g);
        }
        if (reference::bits(l[frames]) != reference::bits(kUntouched) ||
            reference::bits(r[frames]) != reference::bits(kUntouched))
            return "a run of " + std::to_string(frames) + " frames wrote past it";
        return "";
    }

    LilvBundle& bundle_;
    const std::vector<float>& presetValues_;
    FuzzChoices choices_;
    AudioThread audio_;
    std::unique_ptr<LilvInstance, InstanceDeleter> instance_;
    bool active_ = false, connected_ = false, inPlace_ = false;
    float gain_ = 0.25f;
    std::vector<float> inL_, inR_, ioL_, ioR_, outL_, outR_;
    long long calls_ = 0;
};

TEST(Lv2Fuzz, SeededLegalHostCallsGiveTheWideningAtEveryFrame) {
    LilvBundle bundle;
    ASSERT_TRUE(bundle.plugin());
    std::vector<float> presetValues;
    for (const auto& preset : bundle.presets())
        for (const auto& value : preset.values)
            if (value.first == kGainSymbol) presetValues.push_back(value.second);
    ASSERT_FALSE(presetValues.empty()) << "lilv reads no preset values";

    runFuzzRounds("LV2", kStepsPerRound, [&](uint64_t seed) { return Lv2Fuzzer(bundle, presetValues, seed); });
}

}  // namespace
