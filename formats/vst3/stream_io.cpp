#include "formats/vst3/stream_io.h"

namespace {

// One loop for both directions: a call that moves nothing, fails or claims
// more than was asked ends it.
template <typename Call>
bool moveWhole(vst3::IBStream* stream, uint8_t* bytes, int32_t n, Call call) {
    if (!stream || !stream->vtbl || n < 0 || (n > 0 && !bytes)) return false;
    int32_t moved = 0;
    while (moved < n) {
        int32_t done = 0;
        const int32_t want = n - moved;
        if (call(stream, bytes + moved, want, &done) != vst3::kResultOk || done <= 0 || done > want) return false;
        moved += done;
    }
    return true;
}

}  // namespace

bool readWhole(vst3::IBStream* stream, void* buffer, int32_t n) {
    return moveWhole(stream, static_cast<uint8_t*>(buffer), n,
                     [](vst3::IBStream* s, uint8_t* at, int32_t want, int32_t* done) {
                         return s->vtbl->read ? s->vtbl->read(s, at, want, done) : vst3::kNotImplemented;
                     });
}

bool writeWhole(vst3::IBStream* stream, const void* buffer, int32_t n) {
    // The stream's write takes a non-const pointer but only reads from it.
    return moveWhole(stream, static_cast<uint8_t*>(const_cast<void*>(buffer)), n,
                     [](vst3::IBStream* s, uint8_t* at, int32_t want, int32_t* done) {
                         return s->vtbl->write ? s->vtbl->write(s, at, want, done) : vst3::kNotImplemented;
                     });
}
