/*
 * Holds parameter changes as one queue per parameter, each a list of offset and value pairs in the
 * order they were added. The queues are made ahead: the first used_ of them are in use, the rest
 * are spares waiting for an ID. The plug-in's side goes through addParameterData and addPoint,
 * which stop at the capacities; the host's add goes past them by growing the lists. Both find
 * their queue through queueFor, and clear turns all queues back into spares.
 */
#include "host/vst3/parameter_changes.h"

namespace {

using QueueFace = Face<vst3::IParamValueQueue, ParamValueQueue>;
using ChangesFace = Face<vst3::IParameterChanges, ParameterChanges>;

}  // namespace

ParamValueQueue::ParamValueQueue(size_t pointCapacity) : face_{nullptr, this}, capacity_(pointCapacity) {
    static const vst3::IParamValueQueueVtbl table = {VST3_HOST_UNKNOWN(QueueFace), getParameterId, getPointCount,
                                                     getPoint, addPoint};
    face_.vtbl = &table;
    // Room for every point addPoint will accept, so adding within the first capacity does not
    // allocate.
    points_.reserve(pointCapacity);
}

vst3::tresult ParamValueQueue::query(const vst3::TUID iid, void** obj) {
    return answer(iid, obj, &face_, {vst3::iid::FUnknown, vst3::iid::IParamValueQueue});
}

vst3::ParamID VST3_CALL ParamValueQueue::getParameterId(vst3::IParamValueQueue* self) {
    return QueueFace::of(self)->id_;
}

int32_t VST3_CALL ParamValueQueue::getPointCount(vst3::IParamValueQueue* self) {
    return static_cast<int32_t>(QueueFace::of(self)->points_.size());
}

vst3::tresult VST3_CALL ParamValueQueue::getPoint(vst3::IParamValueQueue* self, int32_t index, int32_t* offset,
                                                  double* value) {
    const ParamValueQueue* q = QueueFace::of(self);
    if (index < 0 || static_cast<size_t>(index) >= q->points_.size() || !offset || !value)
        return vst3::kInvalidArgument;
    *offset = q->points_[static_cast<size_t>(index)].first;
    *value = q->points_[static_cast<size_t>(index)].second;
    return vst3::kResultOk;
}

vst3::tresult VST3_CALL ParamValueQueue::addPoint(vst3::IParamValueQueue* self, int32_t offset, double value,
                                                  int32_t* index) {
    ParamValueQueue* q = QueueFace::of(self);
    // A full queue refuses the point and leaves *index alone.
    if (q->points_.size() >= q->capacity_) return vst3::kResultFalse;
    // New points go to the end whatever their offset, so the index is the size before adding.
    if (index) *index = static_cast<int32_t>(q->points_.size());
    q->points_.emplace_back(offset, value);
    return vst3::kResultOk;
}

ParameterChanges::ParameterChanges(size_t queueCapacity, size_t pointCapacity) : face_{nullptr, this} {
    static const vst3::IParameterChangesVtbl table = {VST3_HOST_UNKNOWN(ChangesFace), getParameterCount,
                                                      getParameterData, addParameterData};
    face_.vtbl = &table;
    // Each queue is held by pointer, so its address stays the same when the list grows. The
    // plug-in may hold its interface, and its face points back to it.
    for (size_t i = 0; i < queueCapacity; ++i) queues_.push_back(std::make_unique<ParamValueQueue>(pointCapacity));
}

vst3::tresult ParameterChanges::query(const vst3::TUID iid, void** obj) {
    return answer(iid, obj, &face_, {vst3::iid::FUnknown, vst3::iid::IParameterChanges});
}

// Finds the queue of id or claims the next spare for it, so no ID has two queues. With IDs 5 and 9
// in use, 9 gives index 1, while 7 claims index 2 and used_ becomes 3. When no spare is left, the
// result is null and *index is untouched.
ParamValueQueue* ParameterChanges::queueFor(vst3::ParamID id, int32_t* index) {
    for (size_t i = 0; i < used_; ++i) {
        if (queues_[i]->id_ == id) {
            if (index) *index = static_cast<int32_t>(i);
            return queues_[i].get();
        }
    }
    if (used_ == queues_.size()) return nullptr;
    ParamValueQueue* q = queues_[used_].get();
    q->id_ = id;
    // A spare may have served another ID before, so it starts without points.
    q->points_.clear();
    if (index) *index = static_cast<int32_t>(used_);
    ++used_;
    return q;
}

void ParameterChanges::add(vst3::ParamID id, int32_t offset, double value) {
    // The host's side may grow the list; the plug-in's side never does.
    ParamValueQueue* q = queueFor(id, nullptr);
    // The queue appended here is a spare, so the next queueFor succeeds and the body runs at most
    // once.
    while (!q) {
        queues_.push_back(std::make_unique<ParamValueQueue>(512));
        q = queueFor(id, nullptr);
    }
    // Raises the limit that addPoint checks along with the list: a queue full at 512 points then
    // takes up to 1024.
    if (q->points_.size() == q->capacity_) q->capacity_ *= 2;
    q->points_.emplace_back(offset, value);
}

// Keeps the queues and the memory of their points, so filling them again to the same extent
// allocates nothing.
void ParameterChanges::clear() {
    for (size_t i = 0; i < used_; ++i) queues_[i]->points_.clear();
    used_ = 0;
}

// Returns a copy, which later changes do not touch; an ID without a queue gives an empty list.
std::vector<std::pair<int32_t, double>> ParameterChanges::pointsOf(vst3::ParamID id) const {
    for (size_t i = 0; i < used_; ++i)
        if (queues_[i]->id_ == id) return queues_[i]->points_;
    return {};
}

int32_t VST3_CALL ParameterChanges::getParameterCount(vst3::IParameterChanges* self) {
    return static_cast<int32_t>(ChangesFace::of(self)->used_);
}

vst3::IParamValueQueue* VST3_CALL ParameterChanges::getParameterData(vst3::IParameterChanges* self, int32_t index) {
    ParameterChanges* c = ChangesFace::of(self);
    // Checked against used_, not the number of queues, so the plug-in does not see spares.
    if (index < 0 || static_cast<size_t>(index) >= c->used_) return nullptr;
    return c->queues_[static_cast<size_t>(index)]->queue();
}

vst3::IParamValueQueue* VST3_CALL ParameterChanges::addParameterData(vst3::IParameterChanges* self,
                                                                     const vst3::ParamID* id, int32_t* index) {
    if (!id) return nullptr;
    // Asking again for an ID that has a queue returns that queue with its points, not a new one.
    ParamValueQueue* q = ChangesFace::of(self)->queueFor(*id, index);
    return q ? q->queue() : nullptr;
}
