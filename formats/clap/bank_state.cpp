/*
 * Turns a program bank into a flat run of bytes and back. Both directions go through the same pair
 * of little-endian helpers, so the layout does not depend on the machine's byte order. Encoding
 * writes whatever it is given, while decoding checks as it reads and fills a local bank that is
 * moved to the caller at the very end.
 */
#include "formats/clap/bank_state.h"

#include <cstring>

namespace {

constexpr uint8_t kMagic[4] = {'A', 'm', 'V', 'l'};

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    // Lowest byte first: 0x01020304 goes out as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

uint32_t getU32(const uint8_t* p) {
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

std::vector<uint8_t> encodeBankState(const BankState& state) {
    std::vector<uint8_t> out;
    out.reserve(bankStateSize(state.programs.size()));
    for (uint8_t byte : kMagic) out.push_back(byte);
    putU32(out, kBankStateVersion);
    putU32(out, static_cast<uint32_t>(state.programs.size()));
    putU32(out, state.current);
    for (const ProgramEntry& program : state.programs) {
        uint32_t bits;
        std::memcpy(&bits, &program.value, sizeof bits);
        putU32(out, bits);
        // The last byte is zero: a name always ends within its field.
        for (size_t k = 0; k + 1 < sizeof program.name; ++k) out.push_back(static_cast<uint8_t>(program.name[k]));
        out.push_back(0);
    }
    return out;
}

bool decodeBankState(const uint8_t* bytes, size_t size, size_t programCount, BankState* out) {
    if (!bytes || !out || size < kBankStateHeaderSize) return false;
    if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return false;
    if (getU32(bytes + 4) != kBankStateVersion) return false;
    // An exact match on the count comes before anything is sized or indexed by it. For 2 programs
    // the size must then be 16 + 2 * 28 = 72 bytes.
    if (getU32(bytes + 8) != programCount) return false;
    if (size != bankStateSize(programCount)) return false;
    BankState decoded;
    decoded.current = getU32(bytes + 12);
    // This also refuses an empty bank, as no index is below 0.
    if (decoded.current >= programCount) return false;
    decoded.programs.resize(programCount);
    for (size_t k = 0; k < programCount; ++k) {
        const uint8_t* entry = bytes + kBankStateHeaderSize + k * kBankStateEntrySize;
        const uint32_t bits = getU32(entry);
        ProgramEntry& program = decoded.programs[k];
        // The bits may spell NaN, which fails both comparisons below; that is why the range test
        // is a negated "within" and not two "outside" tests.
        std::memcpy(&program.value, &bits, sizeof bits);
        // A value the parameter cannot take would reach the host as one.
        if (!(program.value >= 0.0f && program.value <= 1.0f)) return false;
        const void* terminator = std::memchr(entry + 4, 0, sizeof program.name);
        if (!terminator) return false;
        std::memcpy(program.name, entry + 4, sizeof program.name);
    }
    *out = std::move(decoded);
    return true;
}
