// The processing written out step by step, independent of the plug-in's own
// code, and comparisons that tell a real difference from NaN payloads.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace reference {

// A sample's bits, and a float from bits, for exact comparisons.
inline uint32_t bits(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

inline uint64_t bits(double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

inline float fromBits(uint32_t b) {
    float v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

inline double fromBits(uint64_t b) {
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// One frame of the widening: every step rounded to single precision.
inline void widen(float l, float r, float g, float& outL, float& outR) {
    const float w = g * 1.5f;
    const float m = static_cast<float>((static_cast<double>(l) + static_cast<double>(r)) / 2.0);
    float s = l - m;
    s = s * w;
    outL = l + s;
    outR = r - s;
}

inline void widenBlock(const float* l, const float* r, float g, float* outL, float* outR, size_t frames) {
    for (size_t i = 0; i < frames; ++i) widen(l[i], r[i], g, outL[i], outR[i]);
}

inline void scaleBlock(const double* in, float g, double* out, size_t frames) {
    const double factor = static_cast<double>(g);
    for (size_t i = 0; i < frames; ++i) out[i] = in[i] * factor;
}

// Same bits, or NaN on both sides (NaN payloads depend on operand order).
template <typename T>
bool sameSample(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// The first frame where the two differ, or frames when none does.
template <typename T>
size_t firstDifference(const T* actual, const T* expected, size_t frames) {
    if (frames == 0 || std::memcmp(actual, expected, frames * sizeof(T)) == 0) return frames;
    for (size_t i = 0; i < frames; ++i)
        if (!sameSample(actual[i], expected[i])) return i;
    return frames;
}

}  // namespace reference
