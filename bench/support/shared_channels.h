// The two input and two output channels that every case of a benchmark
// shares, made once for the largest block: each case then processes the same
// values at the same addresses, whatever the heap did between cases.
//
// Each channel starts on a cache line, and the channels are skewed against
// the 4 KiB page: a load whose low 12 address bits match a store still in
// flight waits as if it read the stored data, which channels a whole number
// of pages apart make happen on every frame (and a heap's chance placement
// on some cases and not others).
#pragma once

#include <cstddef>
#include <vector>

namespace side_by_side {

class SharedChannels {
public:
    // Inputs of random values in -1..1 (the same on every run), outputs 0.
    explicit SharedChannels(size_t maxFrames);
    SharedChannels(const SharedChannels&) = delete;
    SharedChannels& operator=(const SharedChannels&) = delete;

    // The channel arrays, as a host passes them.
    float** in() { return in_; }
    float** out() { return out_; }

private:
    std::vector<float> arena_;
    float* in_[2];
    float* out_[2];
};

}  // namespace side_by_side
