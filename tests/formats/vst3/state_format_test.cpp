/*
 * Checks the byte layout of the saved component and controller states, and the helpers that move
 * whole buffers through a host stream. The state tests encode to bytes, compare or damage them,
 * and decode again. The stream tests use ChunkStream, which gives or takes only a few bytes per
 * call, so a helper passes only if it loops until all bytes are through or the stream ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "formats/vst3/state_format.h"
#include "formats/vst3/stream_io.h"

namespace {

// The program list the states of these tests belong to.
constexpr uint32_t kListPrograms = 4;

// A host stream over bytes that hands out at most `chunk` bytes per call,
// ending with success and 0 bytes as some hosts do.
struct ChunkStream {
    // First member, because of() turns the address of the face into the address of the whole
    // stream.
    vst3::IBStream face;
    std::vector<uint8_t> bytes;
    // Read position only; write appends to the end of bytes and leaves it alone.
    size_t at = 0;
    int32_t chunk = 1;

    explicit ChunkStream(std::vector<uint8_t> data, int32_t perCall = 1) : bytes(std::move(data)), chunk(perCall) {
        face.vtbl = &table;
    }
    static ChunkStream* of(vst3::IBStream* s) { return reinterpret_cast<ChunkStream*>(s); }

    static vst3::tresult VST3_CALL query(vst3::IBStream*, const vst3::TUID, void** obj) {
        *obj = nullptr;
        return vst3::kNoInterface;
    }
    static uint32_t VST3_CALL count(vst3::IBStream*) { return 1; }
    static vst3::tresult VST3_CALL read(vst3::IBStream* s, void* buffer, int32_t n, int32_t* done) {
        ChunkStream* self = of(s);
        const size_t left = self->bytes.size() - self->at;
        // The smallest of the three limits. At the end left is 0, so the call succeeds with 0
        // bytes done, and the reader has to take that as the end or it would loop for ever.
        const size_t give = std::min<size_t>({left, static_cast<size_t>(n), static_cast<size_t>(self->chunk)});
        std::memcpy(buffer, self->bytes.data() + self->at, give);
        self->at += give;
        if (done) *done = static_cast<int32_t>(give);
        return vst3::kResultOk;
    }
    static vst3::tresult VST3_CALL write(vst3::IBStream* s, void* buffer, int32_t n, int32_t* done) {
        ChunkStream* self = of(s);
        const int32_t take = std::min(n, self->chunk);
        self->bytes.insert(self->bytes.end(), static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + take);
        if (done) *done = take;
        return vst3::kResultOk;
    }
    static vst3::tresult VST3_CALL seek(vst3::IBStream*, int64_t, int32_t, int64_t*) { return vst3::kResultFalse; }
    static vst3::tresult VST3_CALL tell(vst3::IBStream*, int64_t*) { return vst3::kResultFalse; }
    static constexpr vst3::IBStreamVtbl table = {query, count, count, read, write, seek, tell};
};

// encodeComponentState gets a bare pointer without a length, so the buffer has its full size
// beforehand.
std::vector<uint8_t> encoded(const ComponentState& state) {
    std::vector<uint8_t> bytes(kComponentStateSize);
    encodeComponentState(state, bytes.data());
    return bytes;
}

TEST(ComponentStateTest, BytesAreLittleEndianAndTheSameOnEveryBuild) {
    ComponentState state;
    state.gain = 0.5f;
    state.program = 2;
    state.bypass = true;
    // Four bytes each for magic, version, gain and program, then one for bypass: 17 in all. The
    // gain 0.5f is 0x3F000000, lowest byte first.
    const std::vector<uint8_t> expected = {'A', 'M', 'V', '3', 1, 0, 0, 0, 0x00, 0x00, 0x00, 0x3F, 2, 0, 0, 0, 1};
    EXPECT_EQ(encoded(state), expected);

    ComponentState back;
    ASSERT_TRUE(decodeComponentState(expected.data(), expected.size(), kListPrograms, &back));
    EXPECT_EQ(back.gain, 0.5f);
    EXPECT_EQ(back.program, 2u);
    EXPECT_TRUE(back.bypass);
}

TEST(ComponentStateTest, AnyFaultRefusesTheWholeStateAndChangesNothing) {
    ComponentState good;
    good.gain = 0.75f;
    const std::vector<uint8_t> valid = encoded(good);
    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;  // written over the valid state from `at`
    };
    // Each case spoils one field. The gain bytes read as 0x7FC00000 (NaN), 0x7F800000 (infinity),
    // 0xBF400000 (-0.75) and 0x3F800001 (the next float after 1). The high-byte cases show that
    // all four bytes of a number count, and program 4 is the first index past a list of four.
    const Case cases[] = {
        {"magic", 0, {'X'}},
        {"magic case", 3, {'v'}},
        {"version 0", 4, {0}},
        {"version 2", 4, {2}},
        {"version high byte", 7, {1}},
        {"gain NaN", 8, {0x00, 0x00, 0xC0, 0x7F}},
        {"gain infinite", 8, {0x00, 0x00, 0x80, 0x7F}},
        {"gain negative", 8, {0x00, 0x00, 0x40, 0xBF}},
        {"gain just above 1", 8, {0x01, 0x00, 0x80, 0x3F}},
        {"program 4", 12, {4}},
        {"program high byte", 15, {1}},
        {"bypass 2", 16, {2}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = valid;
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<long>(c.at));
        ComponentState out;
        // Differs from the 0.75 in the valid bytes, so a decoder that wrote the gain before
        // finding a later fault would be noticed.
        out.gain = 0.125f;
        EXPECT_FALSE(decodeComponentState(bytes.data(), bytes.size(), kListPrograms, &out)) << c.what;
        EXPECT_EQ(out.gain, 0.125f) << c.what;
    }
    ComponentState out;
    EXPECT_FALSE(decodeComponentState(valid.data(), valid.size() - 1, kListPrograms, &out)) << "a byte short";
    std::vector<uint8_t> longer = valid;
    longer.push_back(0);
    EXPECT_FALSE(decodeComponentState(longer.data(), longer.size(), kListPrograms, &out)) << "a byte over";
}

TEST(ComponentStateTest, HeaderNamesTheLengthOnlyForOurMagicAndVersion) {
    const uint8_t ours[8] = {'A', 'M', 'V', '3', 1, 0, 0, 0};
    const uint8_t newer[8] = {'A', 'M', 'V', '3', 2, 0, 0, 0};
    const uint8_t controller[8] = {'A', 'M', 'V', 'C', 1, 0, 0, 0};
    // The length comes from the eight header bytes alone; 0 stands for a header that is not
    // recognised.
    EXPECT_EQ(componentStateLength(ours), kComponentStateSize);
    EXPECT_EQ(componentStateLength(newer), 0u);
    EXPECT_EQ(componentStateLength(controller), 0u);
    EXPECT_EQ(controllerStateLength(controller), kControllerStateSize);
    EXPECT_EQ(controllerStateLength(ours), 0u);

    uint8_t bytes[kControllerStateSize];
    encodeControllerState(bytes);
    // Compares kControllerStateSize bytes with the eight-byte array above, so a longer controller
    // state needs a longer array here.
    EXPECT_EQ(std::memcmp(bytes, controller, sizeof bytes), 0);
}

TEST(StreamIoTest, WholeReadsAndWritesThroughOneByteCalls) {
    ChunkStream in({1, 2, 3, 4, 5}, 1);
    uint8_t got[4] = {};
    ASSERT_TRUE(readWhole(&in.face, got, 4));
    EXPECT_EQ(got[3], 4);
    EXPECT_EQ(in.at, 4u) << "never past what was asked";
    // One byte is left: the first call gives it, the next gives 0 with success, and the read of
    // two must fail.
    EXPECT_FALSE(readWhole(&in.face, got, 2)) << "the stream ends first";

    ChunkStream out({}, 1);
    const uint8_t bytes[3] = {7, 8, 9};
    ASSERT_TRUE(writeWhole(&out.face, bytes, 3));
    EXPECT_EQ(out.bytes, (std::vector<uint8_t>{7, 8, 9}));
    // A null stream counts as a failed read.
    EXPECT_FALSE(readWhole(nullptr, got, 1));
}

}  // namespace
