#include "host/cli/commands/level.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// The magnitude of a float compared as the integer of its bits without the
// sign: the same order, and a loop the compiler turns into vector code
// (float maxima it may not reorder). NaN counts as infinity.
void PeakMeter::add(const float* samples, size_t count) {
    // Signed: without the sign bit the values are never negative, and SSE2
    // compares signed integers only.
    constexpr int32_t kInfinity = 0x7f800000, kOne = 0x3f800000;
    int32_t most = 0, over = 0;
    for (size_t i = 0; i < count; ++i) {
        int32_t bits;
        std::memcpy(&bits, &samples[i], sizeof bits);
        bits &= 0x7fffffff;
        most = bits > most ? bits : most;
        over += bits > kOne ? 1 : 0;
    }
    if (most > kInfinity) most = kInfinity;
    float magnitude;
    std::memcpy(&magnitude, &most, sizeof magnitude);
    if (magnitude > peak) peak = magnitude;
    overFullScale += over;
}

void PeakMeter::add(const double* samples, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const double magnitude = std::fabs(samples[i]);
        if (magnitude > peak) peak = magnitude;
        if (magnitude > 1.0) ++overFullScale;
    }
}

std::string decibelsFullScale(double peak) {
    if (!(peak > 0)) return "-inf dBFS";
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f dBFS", 20.0 * std::log10(peak));
    return text;
}
