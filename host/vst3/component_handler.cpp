/*
 * Turns the plug-in's calls on the handler interface into a list of records. Each static function
 * in the table gets the handler back from the interface pointer through its Face and passes the
 * call to record, which appends it under the mutex and then runs onCall. The list can be read or
 * taken from another thread meanwhile.
 */
#include "host/vst3/component_handler.h"

namespace {

using HandlerFace = Face<vst3::IComponentHandler, ComponentHandler>;

}  // namespace

ComponentHandler::ComponentHandler() : face_{nullptr, this} {
    // One table serves every handler. Its entries must keep the order of the interface's slots,
    // since the plug-in calls them by position.
    static const vst3::IComponentHandlerVtbl table = {VST3_HOST_UNKNOWN(HandlerFace), beginEdit, performEdit, endEdit,
                                                      restartComponent};
    face_.vtbl = &table;
}

vst3::tresult ComponentHandler::query(const vst3::TUID iid, void** obj) {
    return answer(iid, obj, &face_, {vst3::iid::FUnknown, vst3::iid::IComponentHandler});
}

void ComponentHandler::record(Kind kind, vst3::ParamID id, double value) {
    const Call call{kind, id, value, std::this_thread::get_id()};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(call);
    }
    // Runs after the lock is released, so onCall may itself use calls or take; the mutex is not
    // recursive and would block there.
    if (onCall) onCall(call);
}

std::vector<ComponentHandler::Call> ComponentHandler::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<ComponentHandler::Call> ComponentHandler::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Call> taken;
    // Copying and clearing in one step under the lock means that a call arriving meanwhile is
    // neither lost nor returned twice.
    taken.swap(calls_);
    return taken;
}

vst3::tresult VST3_CALL ComponentHandler::beginEdit(vst3::IComponentHandler* self, vst3::ParamID id) {
    HandlerFace::of(self)->record(kBegin, id, 0);
    return vst3::kResultOk;
}

vst3::tresult VST3_CALL ComponentHandler::performEdit(vst3::IComponentHandler* self, vst3::ParamID id, double value) {
    ComponentHandler* handler = HandlerFace::of(self);
    handler->record(kPerform, id, value);
    // The edit is recorded even when the answer set by the test refuses it.
    return handler->performAnswer;
}

vst3::tresult VST3_CALL ComponentHandler::endEdit(vst3::IComponentHandler* self, vst3::ParamID id) {
    HandlerFace::of(self)->record(kEnd, id, 0);
    return vst3::kResultOk;
}

vst3::tresult VST3_CALL ComponentHandler::restartComponent(vst3::IComponentHandler* self, int32_t flags) {
    HandlerFace::of(self)->record(kRestart, static_cast<vst3::ParamID>(flags), 0);
    return vst3::kResultOk;
}
