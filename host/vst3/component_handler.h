// The component handler a host gives the edit controller: it records every
// begin, perform and end edit and every restart request, with the thread
// each came on, for the tests to read back.
#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "host/vst3/host_object.h"

class ComponentHandler : public HostObject {
public:
    enum Kind { kBegin, kPerform, kEnd, kRestart };
    struct Call {
        Kind kind;
        vst3::ParamID id;  // the flags for kRestart
        double value;      // kPerform only
        std::thread::id thread;
    };

    ComponentHandler();
    vst3::IComponentHandler* handler() { return face_.as(); }

    vst3::tresult query(const vst3::TUID iid, void** obj);
    // The calls so far, and the same while clearing them.
    std::vector<Call> calls() const;
    std::vector<Call> take();

    // What perform edits answer (hosts may refuse an edit).
    vst3::tresult performAnswer = vst3::kResultOk;
    // Runs after each call is recorded, on the caller's thread, if set.
    std::function<void(const Call&)> onCall;

private:
    using HandlerFace = Face<vst3::IComponentHandler, ComponentHandler>;
    static vst3::tresult VST3_CALL beginEdit(vst3::IComponentHandler* self, vst3::ParamID id);
    static vst3::tresult VST3_CALL performEdit(vst3::IComponentHandler* self, vst3::ParamID id, double value);
    static vst3::tresult VST3_CALL endEdit(vst3::IComponentHandler* self, vst3::ParamID id);
    static vst3::tresult VST3_CALL restartComponent(vst3::IComponentHandler* self, int32_t flags);
    void record(Kind kind, vst3::ParamID id, double value);

    HandlerFace face_;
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
};
