// Peak levels of a stream of samples, and how they read in dBFS.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

struct PeakMeter {
    double peak = 0;
    int64_t overFullScale = 0;  // samples whose magnitude exceeds 1

    void add(double sample) {
        const double magnitude = std::fabs(sample);
        if (magnitude > peak) peak = magnitude;
        if (magnitude > 1.0) ++overFullScale;
    }
};

// "-6.0 dBFS", "+1.9 dBFS", "-inf dBFS" for silence.
std::string decibelsFullScale(double peak);
