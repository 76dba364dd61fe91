// The inner loops of AGain's processing, one per instruction set. Every
// kernel computes exactly the same steps in the same precisions, so they give
// the same bits; a kernel handles whole groups of frames and returns how many
// it processed, leaving the rest to the caller's frame-by-frame loop.
#pragma once

#include <atomic>
#include <cstdint>

namespace widen {

using GainCell = std::atomic<float>;

// Single precision widening, reading the parameter once per frame.
int32_t widenSse2(const float* inL, const float* inR, float* outL, float* outR, int32_t frames, const GainCell& gain);
int32_t widenAvx(const float* inL, const float* inR, float* outL, float* outR, int32_t frames, const GainCell& gain);

// Double precision scaling by one gain.
int32_t scaleSse2(const double* in0, const double* in1, double* out0, double* out1, int32_t frames, double gain);
int32_t scaleAvx(const double* in0, const double* in1, double* out0, double* out1, int32_t frames, double gain);

// True when the processor and the operating system run AVX code.
bool haveAvx();

}  // namespace widen
