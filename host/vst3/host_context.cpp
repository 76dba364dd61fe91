/*
 * Answers queryInterface for two IDs and notes each non-null ID first, so refused and repeated
 * requests are listed too.
 */
#include "host/vst3/host_context.h"

#include <cstring>

namespace {

using ContextFace = Face<vst3::IHostApplication, HostContext>;
const vst3::IHostApplicationVtbl kContextTable = {VST3_HOST_UNKNOWN(ContextFace)};

}  // namespace

HostContext::HostContext() : face_{&kContextTable, this} {}

vst3::tresult HostContext::query(const vst3::TUID iid, void** obj) {
    if (iid) {
        vst3::Uid id;
        // The ID arrives as a pointer to the caller's bytes, so they are copied to outlast the
        // call.
        std::memcpy(id.bytes, iid, sizeof id.bytes);
        std::lock_guard<std::mutex> lock(mutex_);
        asked_.push_back(id);
    }
    return answer(iid, obj, &face_, {vst3::iid::FUnknown, vst3::iid::IHostApplication});
}

std::vector<vst3::Uid> HostContext::asked() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
}
