/*
 * Turns the plugin's states into fixed byte layouts and back. Both kinds open with the same header
 * of magic and version, written by one helper and recognised by another. A reader can pass the
 * header alone to learn the whole length, fetch the rest, then decode.
 */
#include "formats/vst3/state_format.h"

#include <cmath>
#include <cstring>

namespace {

constexpr char kComponentMagic[4] = {'A', 'M', 'V', '3'};
constexpr char kControllerMagic[4] = {'A', 'M', 'V', 'C'};

void putU32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Each byte is widened before its shift; a high byte of 128 or more shifted by 24 as an int would
// reach the sign bit.
uint32_t getU32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

void putHeader(uint8_t* at, const char magic[4]) {
    std::memcpy(at, magic, 4);
    putU32(at + 4, kStateVersion);
}

size_t lengthFor(const uint8_t* header, const char magic[4], size_t versionOneSize) {
    if (!header || std::memcmp(header, magic, 4) != 0) return 0;
    // Compared with a literal 1, so raising kStateVersion does not change the length given for
    // version 1 data.
    return getU32(header + 4) == 1 ? versionOneSize : 0;
}

}  // namespace

void encodeComponentState(const ComponentState& state, uint8_t out[kComponentStateSize]) {
    putHeader(out, kComponentMagic);
    uint32_t bits;
    std::memcpy(&bits, &state.gain, 4);
    putU32(out + 8, bits);
    putU32(out + 12, state.program);
    out[16] = state.bypass ? 1 : 0;
}

void encodeControllerState(uint8_t out[kControllerStateSize]) { putHeader(out, kControllerMagic); }

size_t componentStateLength(const uint8_t header[kStateHeaderSize]) {
    return lengthFor(header, kComponentMagic, kComponentStateSize);
}

size_t controllerStateLength(const uint8_t header[kStateHeaderSize]) {
    return lengthFor(header, kControllerMagic, kControllerStateSize);
}

bool decodeComponentState(const uint8_t* bytes, size_t size, uint32_t programs, ComponentState* out) {
    // The size test comes first because the length lookup reads the whole header; the match then
    // guarantees that byte 16 exists.
    if (!bytes || !out || size < kStateHeaderSize || componentStateLength(bytes) != size) return false;
    const uint32_t bits = getU32(bytes + 8);
    float gain;
    std::memcpy(&gain, &bits, 4);
    const uint32_t program = getU32(bytes + 12);
    const uint8_t bypass = bytes[16];
    // NaN would pass both range comparisons, so isfinite has to catch it.
    if (!std::isfinite(gain) || gain < 0.0f || gain > 1.0f || program >= programs || bypass > 1) return false;
    out->gain = gain;
    out->program = program;
    out->bypass = bypass == 1;
    return true;
}
