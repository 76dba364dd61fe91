// An IBStream over bytes in memory, as hosts hand them to getState and
// setState: it may start where other bytes end (hosts keep several states in
// one stream), move at most `step` bytes a call (reads that come short, as
// in Ardour), and fail from a given call on.
#pragma once

#include <cstdint>
#include <vector>

#include "host/vst3/host_object.h"

struct MemoryStreamLimits {
    int32_t step = INT32_MAX;  // bytes a read or write moves at most
    int failAtCall = -1;       // the first read or write that fails; -1 never
};

class MemoryStream : public HostObject {
public:
    using Limits = MemoryStreamLimits;

    // Empty, for writing.
    explicit MemoryStream(Limits limits = {});
    // Reads `bytes` from `start` on.
    MemoryStream(std::vector<uint8_t> bytes, size_t start, Limits limits = {});

    vst3::IBStream* stream() { return face_.as(); }
    vst3::tresult query(const vst3::TUID iid, void** obj);

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // What was written from `from` on.
    std::vector<uint8_t> bytesFrom(size_t from) const;
    int64_t position() const { return position_; }
    int calls() const { return calls_; }
    int seeks() const { return seeks_; }

private:
    using StreamFace = Face<vst3::IBStream, MemoryStream>;
    static vst3::tresult VST3_CALL read(vst3::IBStream* self, void* buffer, int32_t n, int32_t* done);
    static vst3::tresult VST3_CALL write(vst3::IBStream* self, void* buffer, int32_t n, int32_t* done);
    static vst3::tresult VST3_CALL seek(vst3::IBStream* self, int64_t pos, int32_t mode, int64_t* result);
    static vst3::tresult VST3_CALL tell(vst3::IBStream* self, int64_t* pos);
    bool fails() { return limits_.failAtCall >= 0 && calls_++ >= limits_.failAtCall; }

    StreamFace face_;
    std::vector<uint8_t> bytes_;
    int64_t position_ = 0;
    Limits limits_;
    int calls_ = 0;
    int seeks_ = 0;
};
