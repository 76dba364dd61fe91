// The parameter reads of one group of frames in a processing kernel: one
// read per frame, in frame order. Almost always every read gives the value
// the kernel's factors already hold; after a change, almost always the whole
// group gives one new value, which the kernel broadcasts in a register. Only
// a group whose reads differ among themselves is kept frame by frame (kept in
// memory, which costs a store-forwarding stall when loaded as a vector, so
// only for that rare case).
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

namespace widen {

// What a group's reads found.
enum class GroupReads {
    kHeld,     // every read gave the held value: the factors stay
    kUniform,  // every read gave one new value: uniform()
    kMixed,    // the reads differ: value(k) for frame k
};

// Cell: anything with load(std::memory_order) giving a float.
template <int N, typename Cell>
class GroupFactors {
public:
    GroupReads read(const Cell& cell) {
        const uint32_t first = bitsOf(cell.load(std::memory_order_relaxed));
        uint32_t b = first;
        int k = 1;
#pragma GCC unroll 8
        for (; k < N; ++k) {
            b = bitsOf(cell.load(std::memory_order_relaxed));
            if (b != first) break;
        }
        if (k == N) {
            if (held_ && first == heldBits_) return GroupReads::kHeld;
            heldBits_ = first;
            held_ = true;
            return GroupReads::kUniform;
        }
        // From frame k on the reads differ from the first: each frame keeps
        // its own.
        for (int j = 0; j < k; ++j) bits_[j] = first;
        bits_[k] = b;
        for (++k; k < N; ++k) bits_[k] = bitsOf(cell.load(std::memory_order_relaxed));
        held_ = false;
        return GroupReads::kMixed;
    }
    float uniform() const { return valueOf(heldBits_); }
    float value(int k) const { return valueOf(bits_[k]); }

private:
    static uint32_t bitsOf(float v) {
        uint32_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    }
    static float valueOf(uint32_t b) {
        float v;
        std::memcpy(&v, &b, sizeof v);
        return v;
    }

    uint32_t bits_[N];
    uint32_t heldBits_ = 0;
    bool held_ = false;  // the factors are all those of heldBits_
};

}  // namespace widen
