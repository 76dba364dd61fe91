/*
 * Builds the samples first, then puts a header in front that states their size.
 */
#include "tests/support/portable_wav.h"

#include <cstring>

namespace {

// Lowest byte first, whatever the machine's byte order: 300 in two bytes is 2C 01.
void put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

}  // namespace

std::string portableStereoWav(uint32_t frames, uint32_t seed) {
    std::string data;
    uint32_t state = seed;
    for (uint32_t i = 0; i < frames; ++i) {
        for (int channel = 0; channel < 2; ++channel) {
            // Unsigned arithmetic wraps modulo 2^32, so the sequence depends on the seed alone.
            state = state * 1664525u + 1013904223u;
            float v = static_cast<float>(static_cast<int32_t>(state)) * (1.0f / 4294967296.0f);  // +-0.5
            if (channel == 1) v *= static_cast<float>(i % 4096) / 4096.0f;
            // Replaces the noise in frames 0, 1500, 3000 and so on.
            if (i % 1500 == 0) v = channel ? -1.25f : 1.5f;
            uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            put(data, bits, 4);
        }
    }
    std::string file = "RIFF";
    // 4 bytes of "WAVE", 24 of format chunk and 8 of data header make 36.
    put(file, 36 + static_cast<uint32_t>(data.size()), 4);
    file += "WAVEfmt ";
    put(file, 16, 4);
    put(file, 3, 2);  // IEEE float
    put(file, 2, 2);
    put(file, 48000, 4);
    put(file, 48000 * 8, 4);
    put(file, 8, 2);
    put(file, 32, 2);
    file += "data";
    put(file, static_cast<uint32_t>(data.size()), 4);
    return file + data;
}
