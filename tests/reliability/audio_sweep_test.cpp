// Every block size a host can hand over, in both precisions, in place and in
// separate buffers, at the parameter values a host or a bad automation lane
// can set: the outputs match the reference exactly, nothing outside the block
// is touched and the floating-point control state is left as it was.
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/support/reference_audio.h"
#include "tests/support/test_plugin.h"

namespace {

constexpr size_t kLongest = 4096;
// Room before and after the block, so misaligned starts and stray writes on
// either side show.
constexpr size_t kGuard = 8;
constexpr size_t kBufferLength = kGuard + kLongest + kGuard;

const float kValues[] = {0.0f, 0.25f, 1.0f, 1.5f, -1.0f, 1e30f, std::numeric_limits<float>::max()};

template <typename T>
constexpr T canary() {
    return static_cast<T>(-7.25);
}

// Rounding, flush-to-zero, denormals-are-zero and the exception masks: the
// host's settings, which a plug-in must leave alone. (The low six bits are
// sticky exception flags that any arithmetic may raise.)
unsigned int sseControl() { return _mm_getcsr() & ~0x3fu; }

enum class Buffers { separate, inPlace };

const char* name(Buffers mode) { return mode == Buffers::separate ? "separate" : "in place"; }

// What hosts feed: music-like noise, mono and anti-phase stretches, full
// scale, silence of both signs, denormals, loud values, and a few
// infinities and NaNs from upstream faults.
template <typename T>
void fillSignal(std::vector<T>& left, std::vector<T>& right, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<T> uniform(-1, 1);
    // clang-format off
    const T special[] = {T(0), -T(0), T(1), T(-1), std::numeric_limits<T>::denorm_min(),
                         -std::numeric_limits<T>::min() / 3, T(1e6), -std::numeric_limits<T>::max(),
                         std::numeric_limits<T>::infinity(), std::numeric_limits<T>::quiet_NaN()};
    const size_t specials = sizeof special / sizeof special[0];
    for (size_t i = 0; i < left.size(); ++i) {
        switch ((i / 5) % 6) {
            case 0: left[i] = uniform(random); right[i] = uniform(random); break;
            case 1: left[i] = right[i] = uniform(random); break;
            case 2: left[i] = uniform(random); right[i] = -left[i]; break;
            case 3: left[i] = T(i % 2 ? 1 : -1); right[i] = -left[i]; break;
            case 4: left[i] = uniform(random) * std::numeric_limits<T>::min(); right[i] = uniform(random); break;
            default: left[i] = special[random() % specials]; right[i] = special[random() % specials]; break;
        }
        // clang-format on
    }
}

void referenceBlock(const std::vector<float>& l, const std::vector<float>& r, float g, std::vector<float>& outL,
                    std::vector<float>& outR) {
    reference::widenBlock(l.data(), r.data(), g, outL.data(), outR.data(), l.size());
}

void referenceBlock(const std::vector<double>& l, const std::vector<double>& r, float g, std::vector<double>& outL,
                    std::vector<double>& outR) {
    reference::scaleBlock(l.data(), g, outL.data(), l.size());
    reference::scaleBlock(r.data(), g, outR.data(), r.size());
}

void run(const PluginInstance& plugin, float** in, float** out, VstInt32 frames) { plugin.process(in, out, frames); }
void run(const PluginInstance& plugin, double** in, double** out, VstInt32 frames) {
    plugin.processDouble(in, out, frames);
}

// One channel's buffer after a call: the block holds the expected samples
// at offset, everything else is still the canary.
template <typename T>
::testing::AssertionResult channelIs(const std::vector<T>& buffer, size_t offset, const T* expected, size_t frames) {
    for (size_t i = 0; i < offset; ++i)
        if (!reference::sameSample(buffer[i], canary<T>()))
            return ::testing::AssertionFailure() << "wrote " << (offset - i) << " samples before the block";
    const size_t at = reference::firstDifference(buffer.data() + offset, expected, frames);
    if (at != frames)
        return ::testing::AssertionFailure()
               << "frame " << at << " is " << buffer[offset + at] << ", expected " << expected[at];
    for (size_t i = offset + frames; i < buffer.size(); ++i)
        if (!reference::sameSample(buffer[i], canary<T>()))
            return ::testing::AssertionFailure() << "wrote " << (i - offset) << " samples into a block of " << frames;
    return ::testing::AssertionSuccess();
}

template <typename T>
class Sweep {
public:
    Sweep() : left(kLongest), right(kLongest), expectedL(kLongest), expectedR(kLongest) {
        fillSignal(left, right, sizeof(T) == 4 ? 17u : 29u);
        for (std::vector<T>* b : {&inL, &inR, &outL, &outR}) b->resize(kBufferLength);
    }

    // Runs one call of frames at an offset that changes with the size, so
    // every alignment of the block start is met.
    ::testing::AssertionResult check(const PluginInstance& plugin, VstInt32 frames, Buffers mode) {
        const size_t count = frames > 0 ? static_cast<size_t>(frames) : 0;
        const size_t offset = kGuard - static_cast<size_t>(frames & 3);
        for (std::vector<T>* b : {&inL, &inR, &outL, &outR}) b->assign(kBufferLength, canary<T>());
        std::copy(left.begin(), left.begin() + static_cast<long>(count), inL.begin() + static_cast<long>(offset));
        std::copy(right.begin(), right.begin() + static_cast<long>(count), inR.begin() + static_cast<long>(offset));

        T* inputs[2] = {inL.data() + offset, inR.data() + offset};
        T* separate[2] = {outL.data() + offset, outR.data() + offset};
        T** outputs = mode == Buffers::inPlace ? inputs : separate;
        const unsigned int controlBefore = sseControl();
        run(plugin, inputs, outputs, frames);
        if (sseControl() != controlBefore) return ::testing::AssertionFailure() << "changed the SSE control word";

        const std::vector<T>& resultL = mode == Buffers::inPlace ? inL : outL;
        const std::vector<T>& resultR = mode == Buffers::inPlace ? inR : outR;
        // Nothing is written for an empty or negative block: the inputs are
        // what the channel then holds.
        const T* wantL = frames > 0 ? expectedL.data() : left.data();
        const T* wantR = frames > 0 ? expectedR.data() : right.data();
        if (mode == Buffers::separate) {
            if (auto r = channelIs(inL, offset, left.data(), count); !r) return r << " (left input changed)";
            if (auto r = channelIs(inR, offset, right.data(), count); !r) return r << " (right input changed)";
            if (frames <= 0) wantL = wantR = nullptr;
        }
        if (auto r = channelIs(resultL, offset, wantL, wantL ? count : 0); !r) return r << " (left)";
        if (auto r = channelIs(resultR, offset, wantR, wantR ? count : 0); !r) return r << " (right)";
        return ::testing::AssertionSuccess();
    }

    void expectReference(float g) { referenceBlock(left, right, g, expectedL, expectedR); }

private:
    std::vector<T> left, right, expectedL, expectedR;
    std::vector<T> inL, inR, outL, outR;
};

// Every size. The thread-checking build runs on one thread here and is ten
// times slower, so it takes all small sizes and a sample of the rest.
VstInt32 nextSize(VstInt32 frames) {
#if defined(__SANITIZE_THREAD__)
    const VstInt32 longest = static_cast<VstInt32>(kLongest);
    if (frames >= 256 && frames < longest) return std::min(frames + 61, longest);
#endif
    return frames + 1;
}

template <typename T>
class BlockSizes : public ::testing::Test {};

using Precisions = ::testing::Types<float, double>;
class PrecisionName {
public:
    template <typename T>
    static std::string GetName(int) {
        return sizeof(T) == 4 ? "Single" : "Double";
    }
};
TYPED_TEST_SUITE(BlockSizes, Precisions, PrecisionName);

TYPED_TEST(BlockSizes, EverySizeUpTo4096MatchesTheReferenceAtEveryValue) {
    PluginHost host;
    auto plugin = createPlugin(host);
    Sweep<TypeParam> sweep;
    for (float g : kValues) {
        plugin->setParameter(0, g);
        sweep.expectReference(g);
        for (VstInt32 frames = 0; frames <= static_cast<VstInt32>(kLongest); frames = nextSize(frames))
            for (Buffers mode : {Buffers::separate, Buffers::inPlace})
                ASSERT_TRUE(sweep.check(*plugin, frames, mode))
                    << "value " << g << ", " << frames << " frames, " << name(mode);
    }
}

TYPED_TEST(BlockSizes, NegativeSizesTouchNothing) {
    PluginHost host;
    auto plugin = createPlugin(host);
    Sweep<TypeParam> sweep;
    plugin->setParameter(0, 1.0f);
    for (VstInt32 frames : {-1, -2, -3, -4, -5, -4096, -65536, std::numeric_limits<VstInt32>::min()})
        for (Buffers mode : {Buffers::separate, Buffers::inPlace})
            EXPECT_TRUE(sweep.check(*plugin, frames, mode)) << frames << " frames, " << name(mode);
}

// Finite input at any level a real signal reaches, and parameter values in
// the host's range 0 to 1, never give NaN or infinity.
template <typename T>
void expectFiniteOutput(const PluginInstance& plugin, const std::vector<T>& left, const std::vector<T>& right,
                        float g) {
    std::vector<T> l = left, r = right, outL(left.size()), outR(left.size());
    T* in[2] = {l.data(), r.data()};
    T* out[2] = {outL.data(), outR.data()};
    plugin.setParameter(0, g);
    run(plugin, in, out, static_cast<VstInt32>(left.size()));
    run(plugin, in, in, static_cast<VstInt32>(left.size()));
    for (size_t i = 0; i < left.size(); ++i) {
        ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i]))
            << "value " << g << ", frame " << i << ": " << left[i] << ", " << right[i];
        ASSERT_TRUE(std::isfinite(l[i]) && std::isfinite(r[i])) << "in place, value " << g << ", frame " << i;
    }
}

TYPED_TEST(BlockSizes, FiniteInputGivesFiniteOutputAcrossTheParameterRange) {
    using T = TypeParam;
    PluginHost host;
    auto plugin = createPlugin(host);
    std::mt19937 random(5);
    // Levels from the smallest denormal to a quarter of the largest finite
    // value (the widening can multiply a level by 2.5 at most).
    std::uniform_real_distribution<T> exponent(std::log2(std::numeric_limits<T>::denorm_min()),
                                               std::log2(std::numeric_limits<T>::max() / 4));
    std::vector<T> left(kLongest), right(kLongest);
    for (size_t i = 0; i < kLongest; ++i) {
        const T level = std::exp2(exponent(random));
        switch (i % 4) {
            case 0:
                left[i] = level;
                right[i] = -level;
                break;
            case 1:
                left[i] = level;
                right[i] = T(0);
                break;
            case 2:
                left[i] = -level;
                right[i] = std::exp2(exponent(random));
                break;
            default:
                left[i] = T(random() % 2 ? 1 : -1);
                right[i] = -left[i];
                break;
        }
    }
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float> values = {
        0.0f, std::numeric_limits<float>::denorm_min(), 0.25f, 0.5f, std::nextafter(1.0f, 0.0f), 1.0f};
    for (int i = 0; i < 10; ++i) values.push_back(unit(random));
    for (float g : values) expectFiniteOutput(*plugin, left, right, g);
}

}  // namespace
