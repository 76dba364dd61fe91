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

#include <cstdint>

#include "vst3_abi.h"

struct ChangePoint {
    vst3::ParamID id;
    int32_t offset;
    vst3::ParamValue value;
};

class ChangeWalker {
public:
    static constexpr int kMaxIds = 4;

    // ids: the parameters wanted, in the order that breaks ties (at most
    // kMaxIds). changes may be null.
    ChangeWalker(vst3::IParameterChanges* changes, int32_t frames, const vst3::ParamID* ids, int idCount);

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

    // Only the lanes of queues found, so that a block without changes costs
    // one call to the host.
    Lane lanes_[kMaxIds];
    int laneCount_ = 0;
    int32_t frames_;
};
