// The bytes our CLAP state is kept in: the program bank (each program's
// value and name) and the current program. Little-endian, the same on every
// build:
//
//   "AmVl"                  4 bytes
//   format version (1)      uint32
//   program count           uint32
//   current program         uint32
//   per program: value      float32 (IEEE bits)
//                name       24 bytes, zero-terminated, zero-filled
//
// Later versions may add fields after these; each keeps reading version 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ProgramEntry {
    float value = 0;
    char name[24] = {};  // at most 23 characters, terminated
};

struct BankState {
    uint32_t current = 0;
    std::vector<ProgramEntry> programs;
};

constexpr uint32_t kBankStateVersion = 1;
constexpr size_t kBankStateHeaderSize = 16;
constexpr size_t kBankStateEntrySize = 28;

inline size_t bankStateSize(size_t programs) { return kBankStateHeaderSize + programs * kBankStateEntrySize; }

std::vector<uint8_t> encodeBankState(const BankState& state);

// Checks everything first: magic, version, a program count of exactly
// programCount, a current program within it, values within the parameter's
// range 0 to 1, terminated names, no bytes left over. False leaves *out untouched.
bool decodeBankState(const uint8_t* bytes, size_t size, size_t programCount, BankState* out);
