// Stereo test signals for the plug-in formats' tests: the same numbers on
// every build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Two channels of noise with some extremes mixed in.
struct StereoSignal {
    explicit StereoSignal(size_t frames, uint32_t seed = 1);
    std::vector<float> left, right;
    float* channels[2];
};

struct StereoBuffer {
    explicit StereoBuffer(size_t frames) : left(frames), right(frames), channels{left.data(), right.data()} {}
    std::vector<float> left, right;
    float* channels[2];
};
