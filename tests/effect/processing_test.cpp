// Block processing through the record's entries, checked bit for bit against
// the arithmetic written out step by step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "tests/support/reference_audio.h"
#include "tests/support/test_plugin.h"

namespace {

using reference::bits;

// One stereo block as two channel vectors of equal length, so one size covers both. Every sample
// starts at the fill value. With zero the struct serves as an input to be filled in, and with a
// non-zero marker as an output where unwritten samples can be recognised.
struct Stereo {
    std::vector<float> left, right;
    explicit Stereo(size_t n, float fill = 0) : left(n, fill), right(n, fill) {}
};

// A signal with the awkward cases in it: silence, full scale, denormals,
// values far beyond 1, infinities and NaN, mono and anti-phase stretches.
Stereo awkwardSignal(size_t n, unsigned seed) {
    Stereo s(n);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    // clang-format off
    const float special[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-40f, -1e-42f, 1e30f, -3e38f,
                             std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::min(), 0.5f};
    // Each shape lasts 7 frames and the pattern repeats every 35: frame 20 gives (20 / 7) % 5 = 2,
    // anti-phase, and frame 21 gives 3, the special values. Since 7 is not a multiple of 4, the
    // shapes start at shifting places within groups of four frames. A signal shorter than 22
    // frames holds no special values, so a test that needs infinities or NaN must ask for more.
    for (size_t i = 0; i < n; ++i) {
        switch ((i / 7) % 5) {
            case 0: s.left[i] = uniform(random); s.right[i] = uniform(random); break;
            case 1: s.left[i] = s.right[i] = uniform(random); break;
            case 2: s.left[i] = uniform(random); s.right[i] = -s.left[i]; break;
            case 3: s.left[i] = special[random() % 12]; s.right[i] = special[random() % 12]; break;
            // The left channel is up to about 36 orders of magnitude larger than the right, so a
            // single-precision sum of the two usually loses the right one entirely.
            default: s.left[i] = uniform(random) * 1e6f; s.right[i] = uniform(random) * 1e-30f; break;
        }
        // clang-format on
    }
    return s;
}

// GoogleTest builds a new fixture for each test, so every test starts with a fresh plug-in and no
// gain left over from another one.
class Processing : public ::testing::Test {
protected:
    void SetUp() override { plugin = createPlugin(host); }

    // Runs one block with the given gain and returns the whole output, including what lies beyond
    // the block. The frame count is separate from the buffer length, so tests can pass fewer
    // frames than there are samples, or a negative count. The gain stays set in the plug-in
    // afterwards.
    Stereo process(const Stereo& in, float g, VstInt32 frames) {
        plugin->setParameter(0, g);
        Stereo input = in;
        // Samples the plug-in doesn't write keep 7.0, which is how callers detect writes past the
        // block.
        Stereo out(in.left.size(), 7.0f);
        float* inputs[2] = {input.left.data(), input.right.data()};
        float* outputs[2] = {out.left.data(), out.right.data()};
        plugin->process(inputs, outputs, frames);
        return out;
    }

    // The host must stay declared before the plug-in: members are destroyed in reverse order, so
    // the plug-in goes first, while its host still exists.
    PluginHost host;
    std::unique_ptr<PluginInstance> plugin;
};

TEST_F(Processing, MatchesTheStepByStepArithmeticBitForBit) {
    const Stereo in = awkwardSignal(1031, 3);
    for (float g : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.5f, -1.0f, 1e20f, 0.3333333f}) {
        // The block lengths sit on and around multiples of 4 and 64, so both whole groups and
        // leftovers of one to three frames occur. 1031 is 4 * 257 + 3.
        for (VstInt32 frames : {1, 2, 3, 4, 5, 7, 8, 63, 64, 65, 1031}) {
            const Stereo out = process(in, g, frames);
            for (VstInt32 i = 0; i < frames; ++i) {
                float l, r;
                reference::widen(in.left[static_cast<size_t>(i)], in.right[static_cast<size_t>(i)], g, l, r);
                // Bit patterns are compared because == would fail for a NaN that matches and would
                // accept a zero of the wrong sign.
                ASSERT_EQ(bits(out.left[static_cast<size_t>(i)]), bits(l)) << "g " << g << " frame " << i;
                ASSERT_EQ(bits(out.right[static_cast<size_t>(i)]), bits(r)) << "g " << g << " frame " << i;
            }
            for (size_t i = static_cast<size_t>(frames); i < in.left.size(); ++i) {
                ASSERT_EQ(out.left[i], 7.0f) << "wrote past the block";
                ASSERT_EQ(out.right[i], 7.0f) << "wrote past the block";
            }
        }
    }
}

// One frame worked by hand: the gain, the two inputs and the two expected outputs. The table below
// agrees with out = in + 1.5 * g * (in - mid), where mid is the mean of the channels. For g = 1, L
// = 1, R = 0 the mid is 0.5, so L gives 1 + 0.75 = 1.75 and R gives 0 - 0.75 = -0.75.
struct WorkedCase {
    float g, l, r, outL, outR;
};

class WorkedValues : public ::testing::TestWithParam<WorkedCase> {};

TEST_P(WorkedValues, GiveTheExpectedOutputs) {
    const WorkedCase& c = GetParam();
    PluginHost host;
    auto plugin = createPlugin(host);
    plugin->setParameter(0, c.g);
    float l[1] = {c.l}, r[1] = {c.r}, ol[1] = {0}, orr[1] = {0};
    float* in[2] = {l, r};
    float* out[2] = {ol, orr};
    plugin->process(in, out, 1);
    EXPECT_EQ(ol[0], c.outL);
    EXPECT_EQ(orr[0], c.outR);
}

INSTANTIATE_TEST_SUITE_P(
    Entry, WorkedValues,
    ::testing::Values(WorkedCase{1.0f, 1.0f, 0.0f, 1.75f, -0.75f}, WorkedCase{0.5f, 0.5f, -0.5f, 0.875f, -0.875f},
                      WorkedCase{0.0f, 0.3f, -0.7f, 0.3f, -0.7f}, WorkedCase{1.0f, 0.4f, 0.4f, 0.4f, 0.4f},
                      WorkedCase{1.0f, 1.0f, -1.0f, 2.5f, -2.5f}, WorkedCase{2.0f, 1.0f, 0.0f, 2.5f, -1.5f}));

// Two inputs must come back with the same values: any ordinary signal at gain 0, and a mono signal
// at any of the gains tried, since both channels then equal the mid and there is no difference to
// scale.
TEST_F(Processing, ZeroGainAndMonoPassUnchanged) {
    const Stereo random = awkwardSignal(256, 5);
    const Stereo zero = process(random, 0.0f, 256);
    for (size_t i = 0; i < 256; ++i) {
        // The 1e37 limit drops the -3e38 special value but keeps 1e30, so large values whose sum
        // stays well inside the float range are still checked.
        if (std::isnan(random.left[i]) || std::isnan(random.right[i]) || std::isinf(random.left[i]) ||
            std::isinf(random.right[i]) || std::fabs(random.left[i]) > 1e37f || std::fabs(random.right[i]) > 1e37f)
            continue;  // inf - inf or an overflowing sum is not a pass-through
        // Equal as numbers: a negative zero may come back positive.
        EXPECT_EQ(zero.left[i], random.left[i]) << i;
        EXPECT_EQ(zero.right[i], random.right[i]) << i;
    }
    Stereo mono(300);
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    for (size_t i = 0; i < mono.left.size(); ++i) mono.left[i] = mono.right[i] = uniform(rng);
    for (float g : {0.25f, 1.0f, 7.5f}) {
        const Stereo out = process(mono, g, 300);
        EXPECT_EQ(out.left, mono.left);
        EXPECT_EQ(out.right, mono.right);
    }
}

// The separate run comes first and leaves the gain at 0.8, which the in-place call then uses. A
// parameter change between the two would make the comparison meaningless.
TEST_F(Processing, InPlaceGivesTheSameNumbersAsSeparateBuffers) {
    const Stereo in = awkwardSignal(517, 11);
    const Stereo separate = process(in, 0.8f, 517);
    Stereo buffers = in;
    float* io[2] = {buffers.left.data(), buffers.right.data()};
    plugin->process(io, io, 517);
    for (size_t i = 0; i < 517; ++i) {
        ASSERT_EQ(bits(buffers.left[i]), bits(separate.left[i])) << i;
        ASSERT_EQ(bits(buffers.right[i]), bits(separate.right[i])) << i;
    }
}

// Hosts that swap or share buffers still get each frame computed from the
// inputs as they were before that frame was written.
TEST_F(Processing, CrossedBuffersReadEachFramesInputsFirst) {
    const Stereo in = awkwardSignal(64, 2);
    const Stereo expected = process(in, 1.0f, 64);
    Stereo buffers = in;
    float* inputs[2] = {buffers.left.data(), buffers.right.data()};
    float* outputs[2] = {buffers.right.data(), buffers.left.data()};  // swapped
    plugin->process(inputs, outputs, 64);
    for (size_t i = 0; i < 64; ++i) {
        // The left output was sent to the right buffer, so the expected channels are crossed as
        // well. If the left result were stored before the right input was read, the right output
        // would be computed from an already overwritten sample.
        ASSERT_EQ(bits(buffers.right[i]), bits(expected.left[i])) << i;
        ASSERT_EQ(bits(buffers.left[i]), bits(expected.right[i])) << i;
    }
}

TEST_F(Processing, NothingIsClipped) {
    Stereo in(4);
    in.left = {1.0f, 0.9f, -1.0f, 4.0f};
    in.right = {-1.0f, -0.9f, 1.0f, -4.0f};
    const Stereo out = process(in, 1.0f, 4);
    EXPECT_EQ(out.left, (std::vector<float>{2.5f, 2.25f, -2.5f, 10.0f}));
    EXPECT_EQ(out.right, (std::vector<float>{-2.5f, -2.25f, 2.5f, -10.0f}));
}

TEST_F(Processing, EmptyAndNegativeBlocksWriteNothing) {
    const Stereo in = awkwardSignal(16, 1);
    // A negative count turned into an unsigned one would become a huge length, and the lowest
    // value has no positive counterpart, so it can't be negated either.
    for (VstInt32 frames : {0, -1, -4096, std::numeric_limits<VstInt32>::min()}) {
        const Stereo out = process(in, 1.0f, frames);
        EXPECT_EQ(out.left, std::vector<float>(16, 7.0f)) << frames;
        EXPECT_EQ(out.right, std::vector<float>(16, 7.0f)) << frames;
        std::vector<double> dl(16, 7.0), dr(16, 7.0), ol(16, 7.0), orr(16, 7.0);
        double* din[2] = {dl.data(), dr.data()};
        double* dout[2] = {ol.data(), orr.data()};
        plugin->processDouble(din, dout, frames);
        EXPECT_EQ(ol, std::vector<double>(16, 7.0)) << frames;
        EXPECT_EQ(orr, std::vector<double>(16, 7.0)) << frames;
    }
}

// The double entry multiplies each channel by the gain on its own and mixes nothing between them,
// unlike the single-precision entry. The expected product uses the float gain widened to double,
// so 0.7f is not the same factor as the double 0.7.
TEST_F(Processing, DoublePrecisionScalesBothChannels) {
    std::mt19937 rng(4);
    std::uniform_real_distribution<double> uniform(-2.0, 2.0);
    const size_t n = 37;
    std::vector<double> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        left[i] = uniform(rng);
        right[i] = uniform(rng);
    }
    for (float g : {0.25f, 0.0f, 1.0f, 0.7f, -3.0f}) {
        plugin->setParameter(0, g);
        std::vector<double> outL(n, 9.0), outR(n, 9.0);
        double* in[2] = {left.data(), right.data()};
        double* out[2] = {outL.data(), outR.data()};
        // The full length has to come last: shorter blocks leave the 9.0 marker in the rest, and
        // the zero-gain check after this loop reads all 37 samples.
        for (VstInt32 frames : {1, 3, 4, 5, static_cast<VstInt32>(n)}) {
            plugin->processDouble(in, out, frames);
            for (size_t i = 0; i < static_cast<size_t>(frames); ++i) {
                ASSERT_EQ(bits(outL[i]), bits(left[i] * static_cast<double>(g))) << g;
                ASSERT_EQ(bits(outR[i]), bits(right[i] * static_cast<double>(g))) << g;
            }
        }
        if (g == 0.0f) {
            for (size_t i = 0; i < n; ++i) EXPECT_EQ(std::fabs(outL[i]) + std::fabs(outR[i]), 0.0);
        }
    }
    // In place.
    plugin->setParameter(0, 0.5f);
    // The copies are overwritten by the in-place call, while the original vectors stay intact to
    // compute the expected values from.
    std::vector<double> a = left, b = right;
    double* io[2] = {a.data(), b.data()};
    plugin->processDouble(io, io, static_cast<VstInt32>(n));
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(a[i], left[i] * 0.5);
        EXPECT_EQ(b[i], right[i] * 0.5);
    }
}

}  // namespace
