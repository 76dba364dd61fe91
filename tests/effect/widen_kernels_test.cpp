// Every processing kernel against the frame-by-frame arithmetic, on inputs
// drawn from all 2^32 bit patterns: the kernels compute the mid in single
// precision where that is provably the same, and must never differ.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <random>
#include <vector>

#include "effect/group_factors.h"
#include "tests/support/reference_audio.h"
#include "effect/widen_kernels.h"

namespace {

using reference::bits;
using reference::fromBits;

using Kernel = int32_t (*)(const float*, const float*, float*, float*, int32_t, const widen::GainCell&);

// A kernel together with whether this processor can run it. Tests must skip an entry that isn't
// available, since executing AVX instructions on a processor without them stops the process.
struct Named {
    const char* name;
    Kernel kernel;
    bool available;
};

std::vector<Named> kernels() { return {{"sse2", widen::widenSse2, true}, {"avx", widen::widenAvx, widen::haveAvx()}}; }

// Pairs that stress the mid: random bit patterns, near-overflow sums, sums
// into and out of the subnormal range, cancellation, infinities and NaNs.
void fillPairs(std::vector<float>& l, std::vector<float>& r, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<uint32_t> any;
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (size_t i = 0; i < l.size(); ++i) {
        // clang-format off
        switch (i % 6) {
            // Any bit pattern at all, so infinities, NaNs and subnormals turn up among the
            // ordinary values.
            case 0: l[i] = fromBits(any(random)); r[i] = fromBits(any(random)); break;
            // Setting these bits leaves an exponent field of 254 or 255: magnitudes from 2^127
            // upwards, infinities and NaNs. Two finite values of the same sign then overflow a
            // single-precision sum, although half of that sum would fit.
            case 1: l[i] = fromBits(any(random) | 0x7f000000u); r[i] = fromBits(any(random) | 0x7f000000u); break;
            // The mask keeps the sign, the mantissa and the lowest exponent bit, so the values are
            // zero, subnormal or just above the smallest normal number.
            case 2: l[i] = fromBits(any(random) & 0x80ffffffu); r[i] = fromBits(any(random) & 0x80ffffffu); break;
            // The right sample is the negated left plus a zero or subnormal amount, so the sum
            // cancels to zero or to something tiny.
            case 3: l[i] = unit(random); r[i] = -l[i] + fromBits(any(random) & 0x807fffffu); break;
            // The factor is just below the largest float, so each sample is finite while the sum
            // of two can overflow.
            case 4: l[i] = unit(random) * 3.4e38f; r[i] = unit(random) * 3.4e38f; break;
            default: l[i] = unit(random); r[i] = unit(random); break;
        }
        // clang-format on
    }
}

TEST(WidenKernels, GiveTheFrameByFrameBitsOnAnyInput) {
    // 2^20 is a multiple of both 4 and 8, so a kernel that works in such groups has no tail, and
    // the test can require that it reports every frame as done.
    const size_t n = 1 << 20;
    std::vector<float> l(n), r(n), outL(n), outR(n);
    fillPairs(l, r, 7);
    for (const Named& k : kernels()) {
        if (!k.available) continue;
        for (float g : {0.6f, 1.0f, 0.0f, -2.0f}) {
            const widen::GainCell gain(g);
            const int32_t done = k.kernel(l.data(), r.data(), outL.data(), outR.data(), static_cast<int32_t>(n), gain);
            ASSERT_EQ(done, static_cast<int32_t>(n)) << k.name;
            for (size_t i = 0; i < n; ++i) {
                float el, er;
                reference::widen(l[i], r[i], g, el, er);
                ASSERT_EQ(bits(outL[i]), bits(el)) << k.name << " g " << g << " L " << l[i] << " R " << r[i];
                ASSERT_EQ(bits(outR[i]), bits(er)) << k.name << " g " << g << " L " << l[i] << " R " << r[i];
            }
        }
    }
}

// A parameter whose reads give a script of values, one per read.
struct ScriptedCell {
    // The values load() hands out, in order.
    std::vector<float> reads;
    mutable size_t next = 0;
    // Wraps around at the end of the script, so a surplus read returns a value instead of running
    // off the vector. The counter keeps growing, which is how the test notices the extra read. It
    // is mutable because load() is const, like the load of an atomic.
    float load(std::memory_order) const { return reads[next++ % reads.size()]; }
};

// Each group's reads decide the factors: kept, one new value for all, or
// one per frame; a frame's factor is always its own read.
TEST(GroupFactors, EachFrameGetsItsOwnRead) {
    using widen::GroupReads;
    struct Step {
        std::vector<float> reads;  // the group's four reads
        GroupReads expected;
    };
    // A group counts as held only if its four reads equal the value kept from the group before.
    // The first group has nothing to match and is uniform. A mixed group leaves nothing to hold:
    // after 0.5, 0.5, 0.7, 0.7 a group of four 0.7 is uniform again, and only the next one is
    // held.
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"first group is new, then held",
         {{{0.5f, 0.5f, 0.5f, 0.5f}, GroupReads::kUniform}, {{0.5f, 0.5f, 0.5f, 0.5f}, GroupReads::kHeld}}},
        {"a change between groups",
         {{{0.5f, 0.5f, 0.5f, 0.5f}, GroupReads::kUniform}, {{0.7f, 0.7f, 0.7f, 0.7f}, GroupReads::kUniform}}},
        {"a change inside a held group, then the new value held",
         {{{0.5f, 0.5f, 0.5f, 0.5f}, GroupReads::kUniform},
          {{0.5f, 0.5f, 0.7f, 0.7f}, GroupReads::kMixed},
          {{0.7f, 0.7f, 0.7f, 0.7f}, GroupReads::kUniform},
          {{0.7f, 0.7f, 0.7f, 0.7f}, GroupReads::kHeld}}},
        {"a change at the last frame", {{{0.5f, 0.5f, 0.5f, 0.2f}, GroupReads::kMixed}}},
        {"a change back inside a group", {{{0.5f, 0.7f, 0.5f, 0.5f}, GroupReads::kMixed}}},
        {"the held value back after a mixed group",
         {{{0.5f, 0.5f, 0.5f, 0.5f}, GroupReads::kUniform},
          {{0.5f, 0.2f, 0.2f, 0.5f}, GroupReads::kMixed},
          {{0.5f, 0.5f, 0.5f, 0.5f}, GroupReads::kUniform}}},
        {"negative zero is a value of its own",
         {{{0.0f, 0.0f, 0.0f, 0.0f}, GroupReads::kUniform}, {{-0.0f, -0.0f, -0.0f, -0.0f}, GroupReads::kUniform}}},
    };
    for (const auto& c : cases) {
        // One object lives through all steps of a case, because the held value passes from group
        // to group. Each case starts with a new one.
        widen::GroupFactors<4, ScriptedCell> factors;
        for (size_t s = 0; s < c.steps.size(); ++s) {
            const Step& step = c.steps[s];
            // A new cell for each group restarts the script, so the count of 4 below refers to
            // this group alone.
            ScriptedCell cell{step.reads};
            const GroupReads got = factors.read(cell);
            ASSERT_EQ(got, step.expected) << c.what << ", group " << s;
            EXPECT_EQ(cell.next, 4u) << c.what << ": one read per frame";
            for (int k = 0; k < 4; ++k) {
                // Per-frame values are read only after a mixed group. For held and uniform groups
                // one factor stands for all four frames. The comparison is by bits, since 0.0 and
                // -0.0 would pass as equal numbers.
                const float factor = got == GroupReads::kMixed ? factors.value(k) : factors.uniform();
                EXPECT_EQ(bits(factor), bits(step.reads[static_cast<size_t>(k)])) << c.what << ", frame " << k;
            }
        }
    }
}

TEST(WidenKernels, LeaveTheShortTailToTheCaller) {
    std::vector<float> l(15, 0.5f), r(15, -0.5f), outL(15, 9.0f), outR(15, 9.0f);
    const widen::GainCell gain(1.0f);
    for (const Named& k : kernels()) {
        if (!k.available) continue;
        // With 15 frames a kernel may stop at 8 or 12, depending on its group width, but only at a
        // multiple of 4. The frames after that must keep the 9.0 marker, because the caller
        // processes them itself from the returned count.
        const int32_t done = k.kernel(l.data(), r.data(), outL.data(), outR.data(), 15, gain);
        EXPECT_EQ(done % 4, 0) << k.name;
        EXPECT_LE(done, 15) << k.name;
        EXPECT_GE(done, 8) << k.name;
        for (int32_t i = done; i < 15; ++i) EXPECT_EQ(outL[static_cast<size_t>(i)], 9.0f) << k.name;
    }
}

TEST(ScaleKernels, MultiplyEachChannel) {
    // 1029 is 4 * 257 + 1, so the block doesn't divide evenly into groups. The kernel's return
    // value says how far its output goes, and only those samples are compared.
    const size_t n = 1029;
    std::vector<double> a(n), b(n), oa(n), ob(n);
    std::mt19937_64 random(3);
    std::uniform_int_distribution<uint64_t> any;
    for (size_t i = 0; i < n; ++i) {
        const uint64_t x = any(random), y = any(random);
        // Copying random 64-bit patterns covers the whole range of doubles, including infinities,
        // NaNs and subnormals, which is why the results are compared with memcmp and not with ==.
        std::memcpy(&a[i], &x, sizeof x);
        std::memcpy(&b[i], &y, sizeof y);
    }
    using Scale = int32_t (*)(const double*, const double*, double*, double*, int32_t, double);
    const struct {
        const char* name;
        Scale kernel;
        bool available;
    } scales[] = {{"sse2", widen::scaleSse2, true}, {"avx", widen::scaleAvx, widen::haveAvx()}};
    for (const auto& k : scales) {
        if (!k.available) continue;
        const int32_t done = k.kernel(a.data(), b.data(), oa.data(), ob.data(), static_cast<int32_t>(n), 0.3);
        for (size_t i = 0; i < static_cast<size_t>(done); ++i) {
            const double ea = a[i] * 0.3, eb = b[i] * 0.3;
            ASSERT_EQ(std::memcmp(&oa[i], &ea, sizeof ea), 0) << k.name << " " << i;
            ASSERT_EQ(std::memcmp(&ob[i], &eb, sizeof eb), 0) << k.name << " " << i;
        }
    }
}

}  // namespace
