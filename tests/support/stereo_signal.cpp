/*
 * Fills both channels with seeded noise, then plants zeros, full-scale, huge and tiny values at
 * fixed places.
 */
#include "tests/support/stereo_signal.h"

StereoSignal::StereoSignal(size_t frames, uint32_t seed) : left(frames), right(frames) {
    // A small linear congruential generator: the same numbers everywhere.
    uint32_t state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The signed state divided by 2^31 lies from -1 to 1.
        return static_cast<float>(static_cast<int32_t>(state)) / 2147483648.0f;
    };
    for (size_t i = 0; i < frames; ++i) {
        left[i] = next();
        right[i] = next();
    }
    const float extremes[] = {0.0f, -0.0f, 1.0f, -1.0f, 3.4e38f, -3.4e38f, 1e-40f, 1e-30f};
    // Each extreme meets noise in the other channel: 1.0f, k = 2, goes to left[4] and right[5].
    // Short signals take fewer.
    for (size_t k = 0; k < sizeof extremes / sizeof extremes[0] && 2 * k + 1 < frames; ++k) {
        left[2 * k] = extremes[k];
        right[2 * k + 1] = extremes[k];
    }
    channels[0] = left.data();
    channels[1] = right.data();
}
