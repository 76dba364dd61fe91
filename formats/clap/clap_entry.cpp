// The library's one export, the data object clap_entry, and the plug-in
// factory it hands out.
#include <atomic>
#include <cstring>

#include "abi/clap.h"
#include "formats/clap/clap_adapter.h"
#include "formats/clap/plugin_descriptor.h"
#include "formats/clap/preset_discovery.h"

namespace {

// A host may load the library more than once: init and deinit pair up.
std::atomic<int> initCount{0};

uint32_t CLAP_ABI pluginCount(const clap_plugin_factory* /*f*/) { return 1; }

const clap_plugin_descriptor* CLAP_ABI pluginDescriptor(const clap_plugin_factory* /*f*/, uint32_t index) {
    return index == 0 ? &ambivellDescriptor : nullptr;
}

const clap_plugin* CLAP_ABI createPlugin(const clap_plugin_factory* /*f*/, const clap_host* host, const char* id) {
    if (initCount.load() <= 0 || !host || !id || !clapVersionIsCompatible(host->clap_version)) return nullptr;
    if (std::strcmp(id, ambivellDescriptor.id) != 0) return nullptr;
    return ClapAdapter::create(host);
}

const clap_plugin_factory pluginFactory = {pluginCount, pluginDescriptor, createPlugin};

bool CLAP_ABI entryInit(const char* path) {
    if (!path) return false;
    initCount.fetch_add(1);
    return true;
}

void CLAP_ABI entryDeinit() {
    int count = initCount.load();
    while (count > 0 && !initCount.compare_exchange_weak(count, count - 1)) {
    }
}

const void* CLAP_ABI entryFactory(const char* id) {
    if (!id || initCount.load() <= 0) return nullptr;
    if (std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0) return &pluginFactory;
    if (std::strcmp(id, CLAP_PRESET_DISCOVERY_FACTORY_ID) == 0 ||
        std::strcmp(id, CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT) == 0)
        return &ambivellPresetDiscovery;
    return nullptr;
}

}  // namespace

// AMBIVELL_EXPORT comes from the build (cmake/plugin_module.cmake).
extern "C" AMBIVELL_EXPORT const clap_plugin_entry clap_entry = {CLAP_VERSION_OURS, entryInit, entryDeinit,
                                                                 entryFactory};
