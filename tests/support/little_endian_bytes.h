// Writing numbers into state bytes by hand, little-endian as the plug-in's
// state formats store them, for tests that build or damage a state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

inline void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (size_t k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

inline void putFloat(std::vector<uint8_t>& bytes, size_t at, float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    putU32(bytes, at, b);
}
