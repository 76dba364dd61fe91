// The host context a plug-in gets in initialize and setHostContext: an
// IHostApplication that answers queryInterface and keeps which IDs it was
// asked for. Its own methods are never called by our plug-in; the table has
// the FUnknown slots only.
#pragma once

#include <mutex>
#include <vector>

#include "host/vst3/host_object.h"

class HostContext : public HostObject {
public:
    HostContext();
    vst3::FUnknown* unknown() { return reinterpret_cast<vst3::FUnknown*>(face_.as()); }

    vst3::tresult query(const vst3::TUID iid, void** obj);
    // Every ID asked for, in order.
    std::vector<vst3::Uid> asked() const;

private:
    using ContextFace = Face<vst3::IHostApplication, HostContext>;
    ContextFace face_;
    mutable std::mutex mutex_;
    std::vector<vst3::Uid> asked_;
};
