// What every object our host hands to a VST 3 plug-in shares: the host owns
// it (it is never destroyed by a release), counts the references the
// plug-in takes and gives back, and answers queryInterface for the IDs it
// lists. Each interface of an object is a face: a table pointer first, as
// the plug-in sees it, then the object behind it.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>

#include "abi/vst3.h"

class HostObject {
public:
    HostObject() = default;
    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;

    // References the plug-in holds now (ours not counted).
    uint32_t pluginReferences() const { return references_.load() - 1; }

    uint32_t addRef() { return ++references_; }
    uint32_t release() { return --references_; }

protected:
    ~HostObject() = default;
    // Stores face with one more reference when iid is one of ids, else null.
    vst3::tresult answer(const vst3::TUID iid, void** obj, void* face, std::initializer_list<vst3::Uid> ids);

private:
    std::atomic<uint32_t> references_{1};
};

template <typename Interface, typename Owner>
struct Face {
    const void* vtbl;
    Owner* owner;

    Interface* as() { return reinterpret_cast<Interface*>(this); }
    static Owner* of(Interface* self) { return reinterpret_cast<Face*>(self)->owner; }

    // The three FUnknown slots, for any owner with query, addRef and release.
    static vst3::tresult VST3_CALL queryInterface(Interface* self, const vst3::TUID iid, void** obj) {
        return of(self)->query(iid, obj);
    }
    static uint32_t VST3_CALL addRef(Interface* self) { return of(self)->addRef(); }
    static uint32_t VST3_CALL release(Interface* self) { return of(self)->release(); }
};

#define VST3_HOST_UNKNOWN(FaceType) FaceType::queryInterface, FaceType::addRef, FaceType::release
