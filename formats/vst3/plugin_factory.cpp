/*
 * Describes the one plug-in class to the host and makes its instances. acquireFactory hands out a
 * single static object, reached through a table of functions, so its reference count frees no
 * memory. What that count guards is the host context kept by setHostContext, which is let go when
 * the count falls to zero or when closeModule undoes the last openModule. Openings and references
 * are counted apart.
 */
#include "formats/vst3/plugin_factory.h"

#include <atomic>
#include <cstring>

#include "formats/vst3/ambivell_ids.h"
#include "formats/vst3/plugin_identity.h"
#include "formats/vst3/utf16_text.h"
#include "formats/vst3/vst3_plugin.h"

using namespace vst3;

namespace {

struct Factory {
    // Must stay the first member: the factory's address is handed out as an interface pointer, and
    // hosts look for the table there.
    const IPluginFactory3Vtbl* vtbl;
};

std::atomic<uint32_t> references{0};
std::atomic<int> openings{0};
// Set and read on the host's main thread only.
FUnknown* hostContext = nullptr;

void forgetHostContext() {
    // The global is cleared before the release, so a call back into the factory during it finds no
    // stale pointer.
    FUnknown* context = hostContext;
    hostContext = nullptr;
    if (context) context->vtbl->release(context);
}

tresult VST3_CALL queryInterface(IPluginFactory3* self, const TUID iid, void** obj) {
    if (!obj) return kInvalidArgument;
    if (sameUid(iid, iid::FUnknown) || sameUid(iid, iid::IPluginFactory) || sameUid(iid, iid::IPluginFactory2) ||
        sameUid(iid, iid::IPluginFactory3)) {
        // One pointer serves all four interfaces, since each later factory interface begins with
        // the slots of the one before. The reference is the caller's to release.
        references.fetch_add(1, std::memory_order_relaxed);
        *obj = self;
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32_t VST3_CALL addRef(IPluginFactory3* /*self*/) { return references.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32_t VST3_CALL release(IPluginFactory3* /*self*/) {
    uint32_t count = references.load(std::memory_order_relaxed);
    // One release too many is ignored, not wrapped round.
    while (count > 0 && !references.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel)) {
    }
    // After the loop count is the value before this release, so 1 means this call took the last
    // reference. With 0 the loop did nothing and the answer is 0.
    if (count == 1) forgetHostContext();
    return count > 0 ? count - 1 : 0;
}

tresult VST3_CALL getFactoryInfo(IPluginFactory3* /*self*/, PFactoryInfo* info) {
    if (!info) return kInvalidArgument;
    std::memset(info, 0, sizeof *info);
    copyCut(info->vendor, sizeof info->vendor, kPluginVendor);
    info->flags = kFactoryUnicode;
    return kResultOk;
}

int32_t VST3_CALL countClasses(IPluginFactory3* /*self*/) { return 1; }

// Fills what the three class records share. It takes the fields one by one because the records are
// different types.
void fillClassInfo(TUID cid, int32_t* cardinality, char* category, size_t categorySize) {
    std::memcpy(cid, ambivell_vst3::kClassId.bytes, sizeof(TUID));
    *cardinality = kManyInstances;
    copyCut(category, categorySize, kAudioModuleClass);
}

tresult VST3_CALL getClassInfo(IPluginFactory3* /*self*/, int32_t index, PClassInfo* info) {
    // There is one class, so any index but 0 is refused.
    if (index != 0 || !info) return kInvalidArgument;
    std::memset(info, 0, sizeof *info);
    fillClassInfo(info->cid, &info->cardinality, info->category, sizeof info->category);
    copyCut(info->name, sizeof info->name, kPluginName);
    return kResultOk;
}

tresult VST3_CALL getClassInfo2(IPluginFactory3* /*self*/, int32_t index, PClassInfo2* info) {
    if (index != 0 || !info) return kInvalidArgument;
    std::memset(info, 0, sizeof *info);
    fillClassInfo(info->cid, &info->cardinality, info->category, sizeof info->category);
    copyCut(info->name, sizeof info->name, kPluginName);
    info->classFlags = 0;
    copyCut(info->subCategories, sizeof info->subCategories, kPluginSubCategories);
    copyCut(info->vendor, sizeof info->vendor, kPluginVendor);
    copyCut(info->version, sizeof info->version, kPluginVersion);
    copyCut(info->sdkVersion, sizeof info->sdkVersion, kInterfaceVersion);
    return kResultOk;
}

tresult VST3_CALL getClassInfoUnicode(IPluginFactory3* /*self*/, int32_t index, PClassInfoW* info) {
    if (index != 0 || !info) return kInvalidArgument;
    std::memset(info, 0, sizeof *info);
    fillClassInfo(info->cid, &info->cardinality, info->category, sizeof info->category);
    // The room here is in UTF-16 units, not bytes as with the sizeof calls for the narrow fields.
    toUtf16(info->name, 64, kPluginName);
    info->classFlags = 0;
    copyCut(info->subCategories, sizeof info->subCategories, kPluginSubCategories);
    toUtf16(info->vendor, 64, kPluginVendor);
    toUtf16(info->version, 64, kPluginVersion);
    toUtf16(info->sdkVersion, 64, kInterfaceVersion);
    return kResultOk;
}

tresult VST3_CALL createInstance(IPluginFactory3* /*self*/, const TUID cid, const TUID iid, void** obj) {
    if (!obj) return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !iid) return kInvalidArgument;
    // An unknown class is refused before anything is made.
    if (!sameUid(cid, ambivell_vst3::kClassId)) return kNoInterface;
    Vst3Plugin* plugin = Vst3Plugin::create();
    if (!plugin) return kOutOfMemory;
    // The asked interface takes its own reference; ours goes.
    const tresult result = plugin->queryInterface(iid, obj);
    // If the plug-in lacks the asked interface, this drops the only reference, and the new object
    // does not outlive the call.
    plugin->release();
    return result;
}

tresult VST3_CALL setHostContext(IPluginFactory3* /*self*/, FUnknown* context) {
    // The new context is held before the old one is let go; if both are the same object, its count
    // cannot touch zero in between.
    if (context) context->vtbl->addRef(context);
    forgetHostContext();
    hostContext = context;
    return kResultOk;
}

// The order is that of the interface: createInstance sits before getClassInfo2 because the slots
// of the first factory interface come first.
const IPluginFactory3Vtbl factoryTable = {
    queryInterface, addRef,         release,       getFactoryInfo,      countClasses,
    getClassInfo,   createInstance, getClassInfo2, getClassInfoUnicode, setHostContext,
};

Factory factory = {&factoryTable};

}  // namespace

IPluginFactory* acquireFactory() {
    // Every call adds a reference that the caller must release.
    references.fetch_add(1, std::memory_order_relaxed);
    return reinterpret_cast<IPluginFactory*>(&factory);
}

void openModule() { openings.fetch_add(1, std::memory_order_relaxed); }

bool closeModule() {
    // After two openings the first close takes 2 to 1 and keeps the context; the second lets it
    // go. A close without an opening changes nothing and returns false.
    int count = openings.load(std::memory_order_relaxed);
    while (count > 0 && !openings.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel)) {
    }
    if (count == 1) forgetHostContext();
    return count > 0;
}
