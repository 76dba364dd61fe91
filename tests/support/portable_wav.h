// A stereo 32-bit float WAV made from integer arithmetic only, so that its
// bytes are the same on every build: a noise burst, a slow sweep of panning
// and steps past full scale. Another seed gives other noise.
#pragma once

#include <cstdint>
#include <string>

std::string portableStereoWav(uint32_t frames, uint32_t seed = 0x9e3779b9u);
