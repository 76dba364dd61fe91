/*
 * Merges the host's queues into one run of points. The constructor gives each wanted queue a lane
 * and reads its first point ahead; next() hands out the earliest of these and refills that lane
 * alone. Lanes only move forward, so a walker serves one pass.
 */
#include "formats/vst3/change_walker.h"

#include <algorithm>

using namespace vst3;

ChangeWalker::ChangeWalker(IParameterChanges* changes, int32_t queues, int32_t frames, const ParamID* ids, int idCount)
    : frames_(std::max<int32_t>(frames, 0)) {
    idCount = std::min(std::max(idCount, 0), kMaxIds);
    for (int32_t q = 0; q < queues && laneCount_ < idCount; ++q) {
        IParamValueQueue* queue = changes->vtbl->getParameterData(changes, q);
        if (!readable(queue)) continue;
        const ParamID id = queue->vtbl->getParameterId(queue);
        int rank = 0;
        while (rank < idCount && ids[rank] != id) ++rank;
        // An unwanted ID counts as seen, so one test skips it and repeats alike.
        bool seen = rank == idCount;
        for (int i = 0; i < laneCount_ && !seen; ++i) seen = lanes_[i].rank == rank;
        if (seen) continue;
        Lane& lane = lanes_[laneCount_++];
        lane = {queue, id, rank, queue->vtbl->getPointCount(queue), 0, false, 0, 0};
        readAhead(lane);
    }
}

void ChangeWalker::readAhead(Lane& lane) {
    lane.ready = false;
    while (lane.queue && lane.index < lane.count) {
        int32_t offset = 0;
        ParamValue value = 0;
        // The index moves on even when the read fails, so a bad point is skipped, not retried
        // forever.
        const tresult got = lane.queue->vtbl->getPoint(lane.queue, lane.index++, &offset, &value);
        if (got != kResultOk) continue;
        lane.offset = heldOffset(offset, lane.offset, frames_);
        lane.value = value;
        lane.ready = true;
        return;
    }
}

bool ChangeWalker::next(ChangePoint* point) {
    Lane* first = nullptr;
    for (int i = 0; i < laneCount_; ++i) {
        Lane& lane = lanes_[i];
        if (!lane.ready) continue;
        // Ranks are unique among lanes, so ties have one winner.
        if (!first || lane.offset < first->offset || (lane.offset == first->offset && lane.rank < first->rank))
            first = &lane;
    }
    if (!first) return false;
    *point = {first->id, first->offset, first->value};
    readAhead(*first);
    return true;
}
