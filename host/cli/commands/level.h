// Peak levels of a stream of samples, and how they read in dBFS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct PeakMeter {
    double peak = 0;
    int64_t overFullScale = 0;  // samples whose magnitude exceeds 1

    void add(const float* samples, size_t count);
    void add(const double* samples, size_t count);
};

// "-6.0 dBFS", "+1.9 dBFS", "-inf dBFS" for silence.
std::string decibelsFullScale(double peak);
