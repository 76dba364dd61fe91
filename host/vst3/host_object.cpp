/*
 * Looks the requested ID up in the object's list; a match takes a reference that the plug-in gives
 * back with release.
 */
#include "host/vst3/host_object.h"

vst3::tresult HostObject::answer(const vst3::TUID iid, void** obj, void* face, std::initializer_list<vst3::Uid> ids) {
    if (!obj) return vst3::kInvalidArgument;
    for (const vst3::Uid& id : ids) {
        if (vst3::sameUid(iid, id)) {
            addRef();
            *obj = face;
            return vst3::kResultOk;
        }
    }
    *obj = nullptr;
    return vst3::kNoInterface;
}
