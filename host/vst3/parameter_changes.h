// Parameter changes as a host hands them to process: one queue of points per
// parameter, for the input list the host fills and the output list the
// plug-in fills. All room is taken up front, so that nothing the plug-in
// calls on the audio thread allocates; a full list refuses more.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "host/vst3/host_object.h"

class ParameterChanges;

class ParamValueQueue : public HostObject {
public:
    explicit ParamValueQueue(size_t pointCapacity);
    vst3::IParamValueQueue* queue() { return face_.as(); }
    vst3::tresult query(const vst3::TUID iid, void** obj);

    vst3::ParamID id() const { return id_; }
    const std::vector<std::pair<int32_t, double>>& points() const { return points_; }

private:
    friend class ParameterChanges;
    using QueueFace = Face<vst3::IParamValueQueue, ParamValueQueue>;
    static vst3::ParamID VST3_CALL getParameterId(vst3::IParamValueQueue* self);
    static int32_t VST3_CALL getPointCount(vst3::IParamValueQueue* self);
    static vst3::tresult VST3_CALL getPoint(vst3::IParamValueQueue* self, int32_t index, int32_t* offset,
                                            double* value);
    static vst3::tresult VST3_CALL addPoint(vst3::IParamValueQueue* self, int32_t offset, double value, int32_t* index);

    QueueFace face_;
    vst3::ParamID id_ = 0;
    std::vector<std::pair<int32_t, double>> points_;
    size_t capacity_;
};

class ParameterChanges : public HostObject {
public:
    explicit ParameterChanges(size_t queueCapacity = 8, size_t pointCapacity = 512);
    vst3::IParameterChanges* changes() { return face_.as(); }
    vst3::tresult query(const vst3::TUID iid, void** obj);

    // The host's side: a point for id (its queue made on first use), in the
    // order given; and everything gone for the next block.
    void add(vst3::ParamID id, int32_t offset, double value);
    void clear();

    // What the list holds: the queues in order, and one parameter's points
    // (empty when it has no queue).
    size_t size() const { return used_; }
    const ParamValueQueue& at(size_t index) const { return *queues_[index]; }
    std::vector<std::pair<int32_t, double>> pointsOf(vst3::ParamID id) const;

private:
    using ChangesFace = Face<vst3::IParameterChanges, ParameterChanges>;
    static int32_t VST3_CALL getParameterCount(vst3::IParameterChanges* self);
    static vst3::IParamValueQueue* VST3_CALL getParameterData(vst3::IParameterChanges* self, int32_t index);
    static vst3::IParamValueQueue* VST3_CALL addParameterData(vst3::IParameterChanges* self, const vst3::ParamID* id,
                                                              int32_t* index);
    ParamValueQueue* queueFor(vst3::ParamID id, int32_t* index);

    ChangesFace face_;
    std::vector<std::unique_ptr<ParamValueQueue>> queues_;
    size_t used_ = 0;
};
