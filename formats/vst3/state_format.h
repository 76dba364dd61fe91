// The bytes our VST 3 states are kept in, little-endian and the same on every
// build. The component's carries the whole sound:
//
//   "AMV3"             4 bytes
//   version (1)        uint32
//   gain               float32 (IEEE bits), 0..1
//   program            uint32, of the program list
//   bypass             uint8, 0 or 1          17 bytes in all
//
// The controller's is "AMVC" and version 1, 8 bytes, with room after them for
// editor settings. Later versions only append, so the header says how many
// bytes follow; a version newer than ours is refused.
#pragma once

#include <cstddef>
#include <cstdint>

struct ComponentState {
    float gain = 0.25f;
    uint32_t program = 0;
    bool bypass = false;
};

constexpr size_t kStateHeaderSize = 8;
constexpr size_t kComponentStateSize = 17;
constexpr size_t kControllerStateSize = 8;
constexpr uint32_t kStateVersion = 1;

void encodeComponentState(const ComponentState& state, uint8_t out[kComponentStateSize]);
void encodeControllerState(uint8_t out[kControllerStateSize]);

// The whole length of the state whose first kStateHeaderSize bytes these are,
// or 0 when the magic is not ours or the version is unknown.
size_t componentStateLength(const uint8_t header[kStateHeaderSize]);
size_t controllerStateLength(const uint8_t header[kStateHeaderSize]);

// Checks everything (magic, version, length, a finite gain in 0..1, a program
// below programs, a bypass of 0 or 1) before writing *out; false leaves it as
// it was.
bool decodeComponentState(const uint8_t* bytes, size_t size, uint32_t programs, ComponentState* out);
