/*
 * Checks that ChangeWalker merges a host's per-parameter queues into one run of points in frame
 * order. The two structs play the host's side: each holds an interface face whose vtbl points at a
 * static table of functions, so the walker's calls end up in vectors that the tests fill. walk()
 * drives a walker until next() returns false and writes the points as one string, so that a whole
 * walk is compared at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/vst3/change_walker.h"

namespace {

using vst3::ParamID;

// A host's parameter changes: queues of (offset, value) points.
struct FakeQueue {
    // Must stay the first member: of() casts the interface pointer straight back to the struct,
    // which works only while both share one address.
    vst3::IParamValueQueue face;
    ParamID id;
    std::vector<std::pair<int32_t, double>> points;
    int failingIndex = -1;  // getPoint refuses this one

    static FakeQueue* of(vst3::IParamValueQueue* q) { return reinterpret_cast<FakeQueue*>(q); }
    static vst3::tresult VST3_CALL query(vst3::IParamValueQueue*, const vst3::TUID, void** obj) {
        *obj = nullptr;
        return vst3::kNoInterface;
    }
    static uint32_t VST3_CALL count(vst3::IParamValueQueue*) { return 1; }
    static ParamID VST3_CALL id_(vst3::IParamValueQueue* q) { return of(q)->id; }
    static int32_t VST3_CALL pointCount(vst3::IParamValueQueue* q) {
        return static_cast<int32_t>(of(q)->points.size());
    }
    static vst3::tresult VST3_CALL point(vst3::IParamValueQueue* q, int32_t i, int32_t* offset, double* value) {
        FakeQueue* self = of(q);
        // A refused index leaves offset and value unwritten, so a caller that ignored the result
        // would use stale numbers.
        if (i < 0 || i >= static_cast<int32_t>(self->points.size()) || i == self->failingIndex)
            return vst3::kInvalidArgument;
        *offset = self->points[static_cast<size_t>(i)].first;
        *value = self->points[static_cast<size_t>(i)].second;
        return vst3::kResultOk;
    }
    static vst3::tresult VST3_CALL add(vst3::IParamValueQueue*, int32_t, double, int32_t*) {
        return vst3::kResultFalse;
    }
    // Both reference-count slots share count, which answers 1 and frees nothing; the objects
    // belong to the test's stack and vectors.
    static constexpr vst3::IParamValueQueueVtbl table = {query, count, count, id_, pointCount, point, add};

    FakeQueue(ParamID i, std::vector<std::pair<int32_t, double>> p) : id(i), points(std::move(p)) {
        // The table is static, so a copied FakeQueue keeps a valid vtbl and of() on the copy's
        // face finds the copy's own points.
        face.vtbl = &table;
    }
};

struct FakeChanges {
    vst3::IParameterChanges face;
    // Not owned. The vector must outlive this object and must not grow during a walk, since
    // queue() hands out addresses inside it.
    std::vector<FakeQueue>* queues;

    static FakeChanges* of(vst3::IParameterChanges* c) { return reinterpret_cast<FakeChanges*>(c); }
    static vst3::tresult VST3_CALL query(vst3::IParameterChanges*, const vst3::TUID, void** obj) {
        *obj = nullptr;
        return vst3::kNoInterface;
    }
    static uint32_t VST3_CALL count(vst3::IParameterChanges*) { return 1; }
    static int32_t VST3_CALL queueCount(vst3::IParameterChanges* c) {
        return static_cast<int32_t>(of(c)->queues->size());
    }
    static vst3::IParamValueQueue* VST3_CALL queue(vst3::IParameterChanges* c, int32_t i) {
        return &(*of(c)->queues)[static_cast<size_t>(i)].face;
    }
    static vst3::IParamValueQueue* VST3_CALL add(vst3::IParameterChanges*, const ParamID*, int32_t*) { return nullptr; }
    static constexpr vst3::IParameterChangesVtbl table = {query, count, count, queueCount, queue, add};

    explicit FakeChanges(std::vector<FakeQueue>* q) : queues(q) { face.vtbl = &table; }
};

// The walk as "id@offset=value" items.
std::string walk(std::vector<FakeQueue> queues, int32_t frames) {
    FakeChanges changes(&queues);
    // Earlier ids win ties: at one frame 2 comes before 1, and 1 before 0.
    const ParamID ids[] = {2, 1, 0};
    ChangeWalker walker(&changes.face, queueCount(&changes.face), frames, ids, 3);
    std::string out;
    ChangePoint p;
    while (walker.next(&p)) {
        if (!out.empty()) out += ' ';
        // to_string writes six decimals and substr keeps four characters: 0.1 becomes 0.100000,
        // then 0.10.
        out += std::to_string(p.id) + '@' + std::to_string(p.offset) + '=' + std::to_string(p.value).substr(0, 4);
    }
    return out;
}

TEST(ChangeWalkerTest, PointsComeInFrameOrderAcrossQueues) {
    struct Case {
        const char* what;
        std::vector<FakeQueue> queues;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"one queue", {FakeQueue(0, {{0, 0.1}, {10, 0.2}, {63, 0.3}})}, "0@0=0.10 0@10=0.20 0@63=0.30"},
        {"two merged",
         {FakeQueue(0, {{5, 0.5}, {20, 0.6}}), FakeQueue(1, {{0, 1.0}, {10, 0.0}})},
         "1@0=1.00 0@5=0.50 1@10=0.00 0@20=0.60"},
        {"ties by the order of ids, not of queues",
         {FakeQueue(0, {{8, 0.4}}), FakeQueue(1, {{8, 1.0}}), FakeQueue(2, {{8, 0.3}})},
         "2@8=0.30 1@8=1.00 0@8=0.40"},
        {"offsets held into the block",
         {FakeQueue(0, {{-5, 0.1}, {64, 0.2}, {1000, 0.3}})},
         "0@0=0.10 0@64=0.20 0@64=0.30"},
        {"an offset going back is held at the one before",
         {FakeQueue(0, {{30, 0.1}, {10, 0.2}})},
         "0@30=0.10 0@30=0.20"},
        {"other ids and a second queue for one id are left out",
         {FakeQueue(7, {{1, 0.9}}), FakeQueue(0, {{2, 0.1}}), FakeQueue(0, {{3, 0.8}})},
         "0@2=0.10"},
        {"no queues", {}, ""},
    };
    // With 64 frames, offsets are held to 0..64, both ends included: -5 becomes 0, and 1000
    // becomes 64, one past the last frame.
    for (const Case& c : cases) EXPECT_EQ(walk(c.queues, 64), c.expected) << c.what;
}

TEST(ChangeWalkerTest, RefusedPointsAreSkippedAndNullChangesGiveNone) {
    std::vector<FakeQueue> queues = {FakeQueue(0, {{1, 0.1}, {2, 0.2}, {3, 0.3}})};
    // Index 1 is the point at offset 2; the walk must go on to offset 3 instead of ending the
    // queue at the refusal.
    queues[0].failingIndex = 1;
    EXPECT_EQ(walk(queues, 64), "0@1=0.10 0@3=0.30");

    const ParamID ids[] = {0};
    ChangeWalker none(nullptr, queueCount(nullptr), 64, ids, 1);
    ChangePoint p;
    EXPECT_FALSE(none.next(&p));
}

}  // namespace
