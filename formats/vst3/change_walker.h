// The points of a block's parameter changes for our parameters, one at a
// time in the order of their frames, so that the block can be rendered in
// pieces between them. Each queue is read in place through the host's
// interface: no copy, no allocation, safe on the audio thread.
//
// A point says "from this frame on". Offsets are held to 0..frames and never
// go back within a queue; points at the same frame come in the order of the
// IDs given, and within one queue in their own order. Queues of other IDs,
// and a second queue for an ID already seen, are left out.
#pragma once

#include <algorithm>
#include <cstdint>

#include "abi/vst3.h"

struct ChangePoint {
    vst3::ParamID id;
    int32_t offset;
    vst3::ParamValue value;
};

// The number of queues in changes; 0 for none, null, or a list that cannot
// be read.
inline int32_t queueCount(vst3::IParameterChanges* changes) {
    if (!changes || !changes->vtbl || !changes->vtbl->getParameterCount || !changes->vtbl->getParameterData) return 0;
    return changes->vtbl->getParameterCount(changes);
}

// True when a queue the host gave can be read.
inline bool readable(vst3::IParamValueQueue* queue) {
    return queue && queue->vtbl && queue->vtbl->getParameterId && queue->vtbl->getPointCount && queue->vtbl->getPoint;
}

// A point's offset held into the block, and never before the previous point
// of its queue.
inline int32_t heldOffset(int32_t offset, int32_t previous, int32_t frames) {
    return std::max(previous, std::min(std::max(offset, 0), frames));
}

class ChangeWalker {
public:
    static constexpr int kMaxIds = 4;

    // changes: a list of queues, queues = queueCount(changes) (so it may be
    // null only when that is 0). ids: the parameters wanted, in the order
    // that breaks ties (at most kMaxIds).
    ChangeWalker(vst3::IParameterChanges* changes, int32_t queues, int32_t frames, const vst3::ParamID* ids,
                 int idCount);

    // The next point; false when none is left.
    bool next(ChangePoint* point);

private:
    // A queue of one of the wanted IDs, with its next point read ahead.
    struct Lane {
        vst3::IParamValueQueue* queue;
        vst3::ParamID id;
        int rank;  // the ID's place among those wanted, for ties
        int32_t count;
        int32_t index;
        bool ready;
        int32_t offset;
        vst3::ParamValue value;
    };

    void readAhead(Lane& lane);

    // Only the lanes of queues found.
    Lane lanes_[kMaxIds];
    int laneCount_ = 0;
    int32_t frames_;
};
