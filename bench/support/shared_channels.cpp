#include "bench/support/shared_channels.h"

#include <cstdint>
#include <random>

namespace side_by_side {

namespace {

constexpr size_t kPage = 4096;
constexpr size_t kLine = 64;
// Channel k starts k * 3.5 KiB past a page boundary (modulo the page), so an
// input frame meets an output frame's low address bits only 2.5 KiB or more
// further into the block than that output: long after its store is done.
constexpr size_t kSkew = kPage - 512;

}  // namespace

SharedChannels::SharedChannels(size_t maxFrames) {
    const size_t bytes = (maxFrames * sizeof(float) + kPage - 1) / kPage * kPage;
    const size_t stride = (bytes + kSkew) / sizeof(float);
    arena_.assign(4 * stride + kLine / sizeof(float), 0.0f);
    const auto start = reinterpret_cast<uintptr_t>(arena_.data());
    float* base = arena_.data() + ((kLine - start % kLine) % kLine) / sizeof(float);
    float* channel[4];
    for (size_t k = 0; k < 4; ++k) channel[k] = base + k * stride;
    in_[0] = channel[0];
    in_[1] = channel[1];
    out_[0] = channel[2];
    out_[1] = channel[3];

    std::mt19937 random(1);
    std::uniform_real_distribution<float> uniform(-1, 1);
    for (size_t i = 0; i < maxFrames; ++i) {
        in_[0][i] = uniform(random);
        in_[1][i] = uniform(random);
    }
}

}  // namespace side_by_side
