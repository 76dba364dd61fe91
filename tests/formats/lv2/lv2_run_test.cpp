// The DSP library run by lilv as an LV2 host runs it: every block size from
// 0 to 4096 in place and not, control changes between runs, ports left
// unconnected, any sample rate, and (in the plain build) no allocation or
// lock in run().
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "tests/formats/lv2/lilv_bundle.h"
#include "formats/lv2/lv2_ports.h"
#include "tests/support/reference_audio.h"
#if defined(AMBIVELL_REALTIME_GUARD)
#include "tests/support/realtime_guard.h"
#endif

namespace {

using namespace ambivell_lv2;
using reference::bits;

constexpr size_t kLargest = 4096;
constexpr float kUntouched = -77.0f;

struct InstanceDeleter {
    void operator()(LilvInstance* instance) const { lilv_instance_free(instance); }
};
using Instance = std::unique_ptr<LilvInstance, InstanceDeleter>;

class Run : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bundle.plugin());
        std::mt19937 random(12);
        std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
        for (auto* channel : {&inL, &inR}) {
            channel->resize(kLargest + 1);
            for (float& sample : *channel) sample = uniform(random);
        }
        // Sized once: the instances keep pointers into them.
        for (auto* channel : {&outL, &outR, &ioL, &ioR}) channel->resize(kLargest + 1);
    }

    Instance instantiate(double rate = 48000) {
        Instance made(lilv_plugin_instantiate(bundle.plugin(), rate, nullptr));
        EXPECT_TRUE(made);
        return made;
    }

    // All five ports connected to this fixture's buffers; separate outputs
    // or the inputs themselves.
    void connectAll(LilvInstance* instance, bool inPlace) {
        float* outs[2] = {outL.data(), outR.data()};
        if (inPlace) {
            outs[0] = ioL.data();
            outs[1] = ioR.data();
        }
        lilv_instance_connect_port(instance, kInLeft, inPlace ? ioL.data() : inL.data());
        lilv_instance_connect_port(instance, kInRight, inPlace ? ioR.data() : inR.data());
        lilv_instance_connect_port(instance, kOutLeft, outs[0]);
        lilv_instance_connect_port(instance, kOutRight, outs[1]);
        lilv_instance_connect_port(instance, kGain, &gain);
    }

    // Fresh outputs (and in-place buffers holding the input), marked past
    // frames so that a write beyond the block shows.
    void prepare(size_t frames) {
        std::fill(outL.begin(), outL.end(), kUntouched);
        std::fill(outR.begin(), outR.end(), kUntouched);
        std::copy(inL.begin(), inL.end(), ioL.begin());
        std::copy(inR.begin(), inR.end(), ioR.begin());
        ioL[frames] = ioR[frames] = kUntouched;
    }

    // The reference widening of frames [from, from + frames) at value g,
    // against what the block wrote starting at its own index 0.
    ::testing::AssertionResult widened(const float* l, const float* r, size_t from, size_t frames, float g) {
        for (size_t i = 0; i < frames; ++i) {
            float el, er;
            reference::widen(inL[from + i], inR[from + i], g, el, er);
            if (!reference::sameSample(l[i], el) || !reference::sameSample(r[i], er))
                return ::testing::AssertionFailure() << "frame " << i << " of " << frames << " at " << g;
        }
        return ::testing::AssertionSuccess();
    }

    LilvBundle bundle;
    std::vector<float> inL, inR, outL, outR, ioL, ioR;
    float gain = 0.6f;
};

TEST_F(Run, EveryBlockSizeFrom0To4096InPlaceAndNot) {
    Instance instance = instantiate();
    ASSERT_TRUE(instance);
    lilv_instance_activate(instance.get());
    for (bool inPlace : {false, true}) {
        connectAll(instance.get(), inPlace);
        for (size_t frames = 0; frames <= kLargest; ++frames) {
            prepare(frames);
            lilv_instance_run(instance.get(), static_cast<uint32_t>(frames));
            const float* l = inPlace ? ioL.data() : outL.data();
            const float* r = inPlace ? ioR.data() : outR.data();
            ASSERT_TRUE(widened(l, r, 0, frames, gain)) << (inPlace ? "in place" : "separate buffers");
            ASSERT_EQ(bits(l[frames]), bits(kUntouched)) << frames << " frames wrote past the block";
            ASSERT_EQ(bits(r[frames]), bits(kUntouched)) << frames << " frames wrote past the block";
            if (frames == 0 && !inPlace) {
                for (size_t i = 0; i <= kLargest; ++i)
                    ASSERT_EQ(bits(outL[i]), bits(kUntouched)) << "run(0) wrote frame " << i;
            }
        }
    }
    lilv_instance_deactivate(instance.get());
}

TEST_F(Run, AControlChangeBetweenRunsTakesEffectFromTheNextFrame) {
    Instance instance = instantiate();
    ASSERT_TRUE(instance);
    connectAll(instance.get(), false);
    lilv_instance_activate(instance.get());
    // Blocks of varied sizes through the input, each at its own value; the
    // value written last before a run is the one that counts.
    const struct {
        size_t frames;
        float value;
    } blocks[] = {{5, 0.25f}, {64, 1.0f}, {1, 0.0f}, {300, 0.75f}, {7, 0.75f}, {100, 0.1f}, {0, 0.9f}, {33, 0.5f}};
    size_t at = 0;
    for (const auto& block : blocks) {
        gain = 0.3f;
        gain = block.value;
        lilv_instance_connect_port(instance.get(), kInLeft, inL.data() + at);
        lilv_instance_connect_port(instance.get(), kInRight, inR.data() + at);
        prepare(block.frames);
        lilv_instance_run(instance.get(), static_cast<uint32_t>(block.frames));
        EXPECT_TRUE(widened(outL.data(), outR.data(), at, block.frames, block.value));
        at += block.frames;
    }
}

TEST_F(Run, PortsLeftUnconnectedGiveSilenceNeverACrash) {
    Instance instance = instantiate();
    ASSERT_TRUE(instance);
    lilv_instance_activate(instance.get());
    lilv_instance_run(instance.get(), 64);  // nothing connected at all

    // Outputs only: silence on both.
    prepare(64);
    lilv_instance_connect_port(instance.get(), kOutLeft, outL.data());
    lilv_instance_connect_port(instance.get(), kOutRight, outR.data());
    lilv_instance_run(instance.get(), 64);
    for (size_t i = 0; i < 64; ++i) ASSERT_TRUE(outL[i] == 0.0f && outR[i] == 0.0f) << "frame " << i;
    EXPECT_EQ(bits(outL[64]), bits(kUntouched));

    // One input and one output: silence on the output that is there.
    Instance other = instantiate();
    ASSERT_TRUE(other);
    prepare(64);
    lilv_instance_connect_port(other.get(), kInLeft, inL.data());
    lilv_instance_connect_port(other.get(), kOutRight, outR.data());
    lilv_instance_run(other.get(), 64);
    for (size_t i = 0; i < 64; ++i) ASSERT_EQ(outR[i], 0.0f) << "frame " << i;

    // All audio but no control port: the effect's own value, 0.25.
    Instance noControl = instantiate();
    ASSERT_TRUE(noControl);
    connectAll(noControl.get(), false);
    lilv_instance_connect_port(noControl.get(), kGain, nullptr);
    prepare(64);
    lilv_instance_run(noControl.get(), 64);
    EXPECT_TRUE(widened(outL.data(), outR.data(), 0, 64, 0.25f));
}

TEST_F(Run, AnySampleRateGivesTheSameOutput) {
    for (double rate : {1.0, 8000.0, 44100.0, 192000.0, 1e6}) {
        SCOPED_TRACE(rate);
        Instance instance = instantiate(rate);
        ASSERT_TRUE(instance);
        connectAll(instance.get(), false);
        lilv_instance_activate(instance.get());
        prepare(512);
        lilv_instance_run(instance.get(), 512);
        EXPECT_TRUE(widened(outL.data(), outR.data(), 0, 512, gain));
        lilv_instance_deactivate(instance.get());
    }
}

TEST_F(Run, ValuesOutsideTheRangeAreUsedAsTheVstPathUsesThem) {
    Instance instance = instantiate();
    ASSERT_TRUE(instance);
    connectAll(instance.get(), false);
    lilv_instance_activate(instance.get());
    for (float value : {-1.0f, 2.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        gain = value;
        prepare(16);
        lilv_instance_run(instance.get(), 16);
        EXPECT_TRUE(widened(outL.data(), outR.data(), 0, 16, value)) << value;
    }
}

#if defined(AMBIVELL_REALTIME_GUARD)
TEST_F(Run, RunNeverAllocatesOrLocks) {
    Instance instance = instantiate();
    ASSERT_TRUE(instance);
    lilv_instance_activate(instance.get());
    realtime::reset();
    {
        realtime::GuardedSection section;
        lilv_instance_run(instance.get(), 128);  // unconnected
        for (bool inPlace : {false, true}) {
            connectAll(instance.get(), inPlace);
            for (uint32_t frames : {0u, 1u, 63u, 64u, 4096u}) {
                gain = static_cast<float>(frames) / 4096.0f;
                lilv_instance_run(instance.get(), frames);
            }
        }
    }
    EXPECT_EQ(realtime::violations(), 0) << realtime::firstViolation();
}
#endif

}  // namespace
