/*
 * Serves reads and writes from one byte vector with one shared position. Each read or write sets
 * the caller's count to 0, asks fails whether this call is to fail, checks its arguments, and then
 * moves at most step bytes. A seek may leave the position past the end: a read there moves
 * nothing, and a write fills the gap with zeros.
 */
#include "host/vst3/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace {

using StreamFace = Face<vst3::IBStream, MemoryStream>;

}  // namespace

MemoryStream::MemoryStream(Limits limits) : MemoryStream({}, 0, limits) {}

MemoryStream::MemoryStream(std::vector<uint8_t> bytes, size_t start, Limits limits)
    : face_{nullptr, this}, bytes_(std::move(bytes)), position_(static_cast<int64_t>(start)), limits_(limits) {
    static const vst3::IBStreamVtbl table = {VST3_HOST_UNKNOWN(StreamFace), read, write, seek, tell};
    face_.vtbl = &table;
}

vst3::tresult MemoryStream::query(const vst3::TUID iid, void** obj) {
    return answer(iid, obj, &face_, {vst3::iid::FUnknown, vst3::iid::IBStream});
}

std::vector<uint8_t> MemoryStream::bytesFrom(size_t from) const {
    if (from >= bytes_.size()) return {};
    return std::vector<uint8_t>(bytes_.begin() + static_cast<std::ptrdiff_t>(from), bytes_.end());
}

vst3::tresult VST3_CALL MemoryStream::read(vst3::IBStream* self, void* buffer, int32_t n, int32_t* done) {
    MemoryStream* s = StreamFace::of(self);
    if (done) *done = 0;
    // Asked before the arguments are checked, so a call with bad arguments counts too. With
    // failAtCall 2 the first two calls pass, and the third and all later ones fail.
    if (s->fails()) return vst3::kInternalError;
    if (n < 0 || (n > 0 && !buffer)) return vst3::kInvalidArgument;
    // Held at 0 because the position may lie past the end, which would make the difference
    // negative.
    const int64_t left = std::max<int64_t>(0, static_cast<int64_t>(s->bytes_.size()) - s->position_);
    // With 10 bytes, position 7, n 8 and step 4, left is 3 and so is count. The result never
    // exceeds n, so it fits an int32_t.
    const auto count = static_cast<int32_t>(std::min<int64_t>({n, s->limits_.step, left}));
    if (count > 0) std::memcpy(buffer, s->bytes_.data() + s->position_, static_cast<size_t>(count));
    s->position_ += count;
    if (done) *done = count;
    // At the end the read says so only by its count, as Ardour's streams do.
    return vst3::kResultOk;
}

vst3::tresult VST3_CALL MemoryStream::write(vst3::IBStream* self, void* buffer, int32_t n, int32_t* done) {
    MemoryStream* s = StreamFace::of(self);
    if (done) *done = 0;
    if (s->fails()) return vst3::kInternalError;
    if (n < 0 || (n > 0 && !buffer)) return vst3::kInvalidArgument;
    const int32_t count = std::min(n, s->limits_.step);
    const auto at = static_cast<size_t>(s->position_);
    // Only ever grows, so a write in the middle replaces bytes and keeps the rest. With 4 bytes,
    // position 6 and count 2, the size becomes 8 and bytes 4 and 5 are zero.
    if (s->bytes_.size() < at + static_cast<size_t>(count)) s->bytes_.resize(at + static_cast<size_t>(count));
    if (count > 0) std::memcpy(s->bytes_.data() + at, buffer, static_cast<size_t>(count));
    s->position_ += count;
    if (done) *done = count;
    return vst3::kResultOk;
}

vst3::tresult VST3_CALL MemoryStream::seek(vst3::IBStream* self, int64_t pos, int32_t mode, int64_t* result) {
    MemoryStream* s = StreamFace::of(self);
    // Refused seeks count as well.
    ++s->seeks_;
    // An unknown mode gives -1, which the check below refuses along with targets before the start;
    // the position then stays as it was. From the end of 10 bytes, pos -3 leads to 7.
    const int64_t base = mode == vst3::kSeekSet       ? 0
                         : mode == vst3::kSeekCurrent ? s->position_
                         : mode == vst3::kSeekEnd     ? static_cast<int64_t>(s->bytes_.size())
                                                      : -1;
    if (base < 0 || base + pos < 0) return vst3::kInvalidArgument;
    s->position_ = base + pos;
    if (result) *result = s->position_;
    return vst3::kResultOk;
}

vst3::tresult VST3_CALL MemoryStream::tell(vst3::IBStream* self, int64_t* pos) {
    if (!pos) return vst3::kInvalidArgument;
    *pos = StreamFace::of(self)->position_;
    return vst3::kResultOk;
}
