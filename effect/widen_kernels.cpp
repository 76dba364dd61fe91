#include "effect/widen_kernels.h"

#include <immintrin.h>

#include <cstring>

#include "effect/group_factors.h"

namespace widen {

namespace {

constexpr float kWidth = 1.5f;

using Factors = GroupFactors<8, GainCell>;

}  // namespace

// Where a kernel's loop lies against the 64-byte lines of code changes its
// speed by a fifth on our development machine (the same instructions: 99 ns
// against 128 ns a 512-frame block, slowest with the loop on a line start).
// Left to the linker, that place differs between our libraries, so each
// kernel starts 48 bytes past a line in every one of them: the padding goes
// before the entry and is never run (the compiler lists it in a small section
// of its own, which nothing reads).
#define AMBIVELL_KERNEL_PLACE __attribute__((aligned(64), patchable_function_entry(48, 48)))

// Two frames' floats widened to doubles straight from memory.
inline __m128d loadTwoAsDouble(const float* p) {
    return _mm_cvtps_pd(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(p))));
}

// The mid of four frames. The sum of two floats rounded to double and then
// to single precision is the sum rounded once to single precision (double
// has more than twice the bits plus two), and halving commutes with rounding
// wherever neither overflows nor underflows, which two floats' sum never
// does below single precision's largest values. So float arithmetic gives
// the bits of the double computation except where the float sum overflows;
// those groups are computed in double.
inline __m128 midOfFour(const float* inL, const float* inR, __m128 l, __m128 r) {
    const __m128 sum = _mm_add_ps(l, r);
    const __m128 magnitude = _mm_and_ps(sum, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)));
    const __m128 infinity = _mm_castsi128_ps(_mm_set1_epi32(0x7f800000));
    if (_mm_movemask_ps(_mm_cmpnlt_ps(magnitude, infinity)) == 0) return _mm_mul_ps(sum, _mm_set1_ps(0.5f));
    const __m128d half = _mm_set1_pd(0.5);
    const __m128d sumLo = _mm_add_pd(loadTwoAsDouble(inL), loadTwoAsDouble(inR));
    const __m128d sumHi = _mm_add_pd(loadTwoAsDouble(inL + 2), loadTwoAsDouble(inR + 2));
    return _mm_movelh_ps(_mm_cvtpd_ps(_mm_mul_pd(sumLo, half)), _mm_cvtpd_ps(_mm_mul_pd(sumHi, half)));
}

// Four frames widened with their factors w.
inline void widenFour(const float* inL, const float* inR, float* outL, float* outR, __m128 w) {
    const __m128 l = _mm_loadu_ps(inL);
    const __m128 r = _mm_loadu_ps(inR);
    const __m128 m = midOfFour(inL, inR, l, r);
    const __m128 s = _mm_mul_ps(_mm_sub_ps(l, m), w);
    _mm_storeu_ps(outL, _mm_add_ps(l, s));
    _mm_storeu_ps(outR, _mm_sub_ps(r, s));
}

AMBIVELL_KERNEL_PLACE int32_t widenSse2(const float* inL, const float* inR, float* outL, float* outR, int32_t frames,
                                        const GainCell& gain) {
    const __m128 width = _mm_set1_ps(kWidth);
    Factors factors;
    __m128 w0 = _mm_setzero_ps();
    __m128 w1 = _mm_setzero_ps();
    int32_t i = 0;
    for (; i + 8 <= frames; i += 8) {
        const GroupReads reads = factors.read(gain);
        if (reads == GroupReads::kUniform) {
            w0 = w1 = _mm_mul_ps(_mm_set1_ps(factors.uniform()), width);
        } else if (reads == GroupReads::kMixed) {
            w0 = _mm_mul_ps(_mm_setr_ps(factors.value(0), factors.value(1), factors.value(2), factors.value(3)), width);
            w1 = _mm_mul_ps(_mm_setr_ps(factors.value(4), factors.value(5), factors.value(6), factors.value(7)), width);
        }
        widenFour(inL + i, inR + i, outL + i, outR + i, w0);
        widenFour(inL + i + 4, inR + i + 4, outL + i + 4, outR + i + 4, w1);
    }
    return i;
}

// The same mid as midOfFour, for eight frames.
__attribute__((target("avx"))) inline __m256 midOfEight(const float* inL, const float* inR, __m256 l, __m256 r) {
    const __m256 sum = _mm256_add_ps(l, r);
    const __m256 magnitude = _mm256_and_ps(sum, _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff)));
    const __m256 infinity = _mm256_castsi256_ps(_mm256_set1_epi32(0x7f800000));
    if (_mm256_movemask_ps(_mm256_cmp_ps(magnitude, infinity, _CMP_NLT_UQ)) == 0)
        return _mm256_mul_ps(sum, _mm256_set1_ps(0.5f));
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d sumLo = _mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(inL)), _mm256_cvtps_pd(_mm_loadu_ps(inR)));
    const __m256d sumHi = _mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(inL + 4)), _mm256_cvtps_pd(_mm_loadu_ps(inR + 4)));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(_mm256_mul_pd(sumLo, half))),
                                _mm256_cvtpd_ps(_mm256_mul_pd(sumHi, half)), 1);
}

AMBIVELL_KERNEL_PLACE __attribute__((target("avx"))) int32_t widenAvx(const float* inL, const float* inR, float* outL,
                                                                      float* outR, int32_t frames,
                                                                      const GainCell& gain) {
    const __m256 width = _mm256_set1_ps(kWidth);
    Factors factors;
    __m256 w = _mm256_setzero_ps();
    int32_t i = 0;
    for (; i + 8 <= frames; i += 8) {
        const GroupReads reads = factors.read(gain);
        if (reads == GroupReads::kUniform)
            w = _mm256_mul_ps(_mm256_set1_ps(factors.uniform()), width);
        else if (reads == GroupReads::kMixed)
            w = _mm256_mul_ps(_mm256_setr_ps(factors.value(0), factors.value(1), factors.value(2), factors.value(3),
                                             factors.value(4), factors.value(5), factors.value(6), factors.value(7)),
                              width);
        const __m256 l = _mm256_loadu_ps(inL + i);
        const __m256 r = _mm256_loadu_ps(inR + i);
        const __m256 m = midOfEight(inL + i, inR + i, l, r);
        const __m256 s = _mm256_mul_ps(_mm256_sub_ps(l, m), w);
        _mm256_storeu_ps(outL + i, _mm256_add_ps(l, s));
        _mm256_storeu_ps(outR + i, _mm256_sub_ps(r, s));
    }
    _mm256_zeroupper();
    return i;
}

int32_t scaleSse2(const double* in0, const double* in1, double* out0, double* out1, int32_t frames, double gain) {
    const __m128d g = _mm_set1_pd(gain);
    int32_t i = 0;
    for (; i + 4 <= frames; i += 4) {
        const __m128d a0 = _mm_loadu_pd(in0 + i);
        const __m128d a1 = _mm_loadu_pd(in0 + i + 2);
        const __m128d b0 = _mm_loadu_pd(in1 + i);
        const __m128d b1 = _mm_loadu_pd(in1 + i + 2);
        _mm_storeu_pd(out0 + i, _mm_mul_pd(a0, g));
        _mm_storeu_pd(out0 + i + 2, _mm_mul_pd(a1, g));
        _mm_storeu_pd(out1 + i, _mm_mul_pd(b0, g));
        _mm_storeu_pd(out1 + i + 2, _mm_mul_pd(b1, g));
    }
    return i;
}

// One channel after the other, as a copy streams its buffers.
__attribute__((target("avx"))) inline void scaleChannelAvx(const double* in, double* out, int32_t groups, __m256d g) {
    for (int32_t k = 0; k < groups; ++k) {
        const double* p = in + 8 * k;
        double* q = out + 8 * k;
        const __m256d a0 = _mm256_loadu_pd(p);
        const __m256d a1 = _mm256_loadu_pd(p + 4);
        _mm256_storeu_pd(q, _mm256_mul_pd(a0, g));
        _mm256_storeu_pd(q + 4, _mm256_mul_pd(a1, g));
    }
}

__attribute__((target("avx"))) int32_t scaleAvx(const double* in0, const double* in1, double* out0, double* out1,
                                                int32_t frames, double gain) {
    const __m256d g = _mm256_set1_pd(gain);
    const int32_t groups = frames / 8;
    scaleChannelAvx(in0, out0, groups, g);
    scaleChannelAvx(in1, out1, groups, g);
    _mm256_zeroupper();
    return groups * 8;
}

bool haveAvx() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

}  // namespace widen
