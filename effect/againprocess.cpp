// Audio processing of AGain. Single precision widens the stereo image, one
// frame at a time in this order, each step rounded to single precision:
//   w = gain * 1.5,  m = (L + R) / 2 (in double, rounded once),
//   s = (L - m) * w,  outL = L + s,  outR = R - s.
// Double precision scales both channels by gain.
//
// The SSE2 loops compute exactly the scalar steps four (or two) lanes at a
// time, so every build and every path gives the same bits.
#include <emmintrin.h>

#include <cstdint>

#include "again.h"

#if (defined(__i386__) || defined(_M_IX86)) && !defined(__SSE2_MATH__)
#error "32-bit builds must use SSE2 arithmetic (-msse2 -mfpmath=sse) for identical results"
#endif

namespace {

constexpr float kWidth = 1.5f;

inline void widenFrame(float l, float r, float w, float& outL, float& outR) {
    const float m = static_cast<float>((static_cast<double>(l) + static_cast<double>(r)) / 2.0);
    float s = l - m;
    s = s * w;
    outL = l + s;
    outR = r - s;
}

template <typename T>
bool overlaps(const T* a, const T* b, VstInt32 frames) {
    const auto pa = reinterpret_cast<uintptr_t>(a);
    const auto pb = reinterpret_cast<uintptr_t>(b);
    const auto bytes = static_cast<uintptr_t>(frames) * sizeof(T);
    return pa < pb + bytes && pb < pa + bytes;
}

// The vector loops read a group of frames before writing it, which is right
// for separate buffers and for outputs that are exactly their own inputs.
template <typename T>
bool vectorSafe(const T* inL, const T* inR, const T* outL, const T* outR, VstInt32 frames) {
    const bool lOk = outL == inL || !overlaps(outL, inL, frames);
    const bool rOk = outR == inR || !overlaps(outR, inR, frames);
    return lOk && rOk && !overlaps(outL, inR, frames) && !overlaps(outR, inL, frames) &&
           !overlaps(outL, outR, frames);
}

}  // namespace

void AGain::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    if (sampleFrames <= 0) return;
    const float* inL = inputs[0];
    const float* inR = inputs[1];
    float* outL = outputs[0];
    float* outR = outputs[1];

    VstInt32 i = 0;
    if (vectorSafe(inL, inR, outL, outR, sampleFrames)) {
        const __m128d half = _mm_set1_pd(0.5);  // same as / 2.0: exact for every double here
        const __m128 width = _mm_set1_ps(kWidth);
        for (; i + 4 <= sampleFrames; i += 4) {
            // The parameter is read once for each frame, in frame order.
            const float g0 = gain.load(std::memory_order_relaxed);
            const float g1 = gain.load(std::memory_order_relaxed);
            const float g2 = gain.load(std::memory_order_relaxed);
            const float g3 = gain.load(std::memory_order_relaxed);
            const __m128 w = _mm_mul_ps(_mm_setr_ps(g0, g1, g2, g3), width);

            const __m128 l = _mm_loadu_ps(inL + i);
            const __m128 r = _mm_loadu_ps(inR + i);
            const __m128d sumLo = _mm_add_pd(_mm_cvtps_pd(l), _mm_cvtps_pd(r));
            const __m128d sumHi = _mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(l, l)), _mm_cvtps_pd(_mm_movehl_ps(r, r)));
            const __m128 m = _mm_movelh_ps(_mm_cvtpd_ps(_mm_mul_pd(sumLo, half)), _mm_cvtpd_ps(_mm_mul_pd(sumHi, half)));
            const __m128 s = _mm_mul_ps(_mm_sub_ps(l, m), w);
            _mm_storeu_ps(outL + i, _mm_add_ps(l, s));
            _mm_storeu_ps(outR + i, _mm_sub_ps(r, s));
        }
    }
    // The rest, or everything when buffers overlap oddly: each frame's inputs
    // are read before its outputs are written.
    for (; i < sampleFrames; ++i) {
        const float l = inL[i];
        const float r = inR[i];
        const float w = gain.load(std::memory_order_relaxed) * kWidth;
        widenFrame(l, r, w, outL[i], outR[i]);
    }
}

void AGain::processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) {
    if (sampleFrames <= 0) return;
    const double* in0 = inputs[0];
    const double* in1 = inputs[1];
    double* out0 = outputs[0];
    double* out1 = outputs[1];
    const double g = static_cast<double>(gain.load(std::memory_order_relaxed));

    VstInt32 i = 0;
    if (vectorSafe(in0, in1, out0, out1, sampleFrames)) {
        const __m128d vg = _mm_set1_pd(g);
        for (; i + 4 <= sampleFrames; i += 4) {
            const __m128d a0 = _mm_loadu_pd(in0 + i);
            const __m128d a1 = _mm_loadu_pd(in0 + i + 2);
            const __m128d b0 = _mm_loadu_pd(in1 + i);
            const __m128d b1 = _mm_loadu_pd(in1 + i + 2);
            _mm_storeu_pd(out0 + i, _mm_mul_pd(a0, vg));
            _mm_storeu_pd(out0 + i + 2, _mm_mul_pd(a1, vg));
            _mm_storeu_pd(out1 + i, _mm_mul_pd(b0, vg));
            _mm_storeu_pd(out1 + i + 2, _mm_mul_pd(b1, vg));
        }
    }
    for (; i < sampleFrames; ++i) {
        const double a = in0[i];
        const double b = in1[i];
        out0[i] = a * g;
        out1[i] = b * g;
    }
}
