// Audio processing of AGain. Single precision widens the stereo image, one
// frame at a time in this order, each step rounded to single precision:
//   w = gain * 1.5,  m = (L + R) / 2 (in double, rounded once),
//   s = (L - m) * w,  outL = L + s,  outR = R - s.
// Double precision scales both channels by gain, read once per block.
//
// The vector kernels compute exactly these steps several frames at a time,
// so every build and every path gives the same bits.
#include <cstdint>

#include "effect/again.h"
#include "effect/widen_kernels.h"

#if (defined(__i386__) || defined(_M_IX86)) && !defined(__SSE2_MATH__)
#error "32-bit builds must use SSE2 arithmetic (-msse2 -mfpmath=sse) for identical results"
#endif

namespace {

constexpr float kWidth = 1.5f;

// Chosen once when the library loads, never on the audio thread.
const bool useAvx = widen::haveAvx();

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

// The kernels read a group of frames before writing it, which is right for
// separate buffers and for outputs that are exactly their own inputs.
template <typename T>
bool groupsSafe(const T* inL, const T* inR, const T* outL, const T* outR, VstInt32 frames) {
    const bool lOk = outL == inL || !overlaps(outL, inL, frames);
    const bool rOk = outR == inR || !overlaps(outR, inR, frames);
    return lOk && rOk && !overlaps(outL, inR, frames) && !overlaps(outR, inL, frames) && !overlaps(outL, outR, frames);
}

}  // namespace

void AGain::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    if (sampleFrames <= 0) return;
    const float* inL = inputs[0];
    const float* inR = inputs[1];
    float* outL = outputs[0];
    float* outR = outputs[1];

    VstInt32 i = 0;
    if (groupsSafe(inL, inR, outL, outR, sampleFrames)) {
        i = useAvx ? widen::widenAvx(inL, inR, outL, outR, sampleFrames, gain)
                   : widen::widenSse2(inL, inR, outL, outR, sampleFrames, gain);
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
    if (groupsSafe(in0, in1, out0, out1, sampleFrames)) {
        i = useAvx ? widen::scaleAvx(in0, in1, out0, out1, sampleFrames, g)
                   : widen::scaleSse2(in0, in1, out0, out1, sampleFrames, g);
    }
    for (; i < sampleFrames; ++i) {
        const double a = in0[i];
        const double b = in1[i];
        out0[i] = a * g;
        out1[i] = b * g;
    }
}
