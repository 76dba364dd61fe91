/*
 * Offers the factory presets to a host's preset browser through CLAP's C records. The host gets a
 * provider from factoryCreate, whose init declares a single location inside the plug-in, and whose
 * metadata call then reports each preset to the host's receiver with its name and load key. Every
 * provider is a heap object that the host gives back through providerDestroy.
 */
#include "formats/clap/preset_discovery.h"

#include <cstring>
#include <new>

#include "formats/clap/plugin_descriptor.h"

namespace {

const clap_preset_discovery_provider_descriptor providerDescriptor = {
    CLAP_VERSION_OURS, "com.corvane.ambivell.factory-presets", "Ambivell factory presets", "Corvane Audio DSP"};

struct Provider {
    clap_preset_discovery_provider record;
    const clap_preset_discovery_indexer* indexer;
};

// Recognises our records by the address of their descriptor. Null or a record with another
// descriptor yields null, which the callbacks relying on this treat as a refusal.
Provider* providerOf(const clap_preset_discovery_provider* p) {
    return p && p->desc == &providerDescriptor ? static_cast<Provider*>(p->provider_data) : nullptr;
}

bool CLAP_ABI providerInit(const clap_preset_discovery_provider* p) {
    Provider* provider = providerOf(p);
    if (!provider || !provider->indexer->declare_location) return false;
    const clap_preset_discovery_location location = {CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT, "Ambivell",
                                                     CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr};
    return provider->indexer->declare_location(provider->indexer, &location);
}

// Frees the Provider together with the record inside it, so the host's pointer is dead afterwards.
// Deleting null does nothing.
void CLAP_ABI providerDestroy(const clap_preset_discovery_provider* p) { delete providerOf(p); }

bool CLAP_ABI providerMetadata(const clap_preset_discovery_provider* p, uint32_t kind, const char* location,
                               const clap_preset_discovery_metadata_receiver* receiver) {
    if (!providerOf(p) || !receiver || !receiver->begin_preset) return false;
    // The presets have no path of their own, so the location must be null, just as providerInit
    // declared it.
    if (kind != CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN || location) return false;
    std::vector<std::pair<int, std::string>> presets;
    // A throw while the list is built becomes a plain refusal here instead of crossing the C
    // interface into the host.
    try {
        presets = factoryPresets();
    } catch (...) {
        return false;
    }
    if (presets.empty()) {
        if (receiver->on_error) receiver->on_error(receiver, 0, "the presets could not be read");
        return false;
    }
    const clap_universal_plugin_id plugin = {"clap", ambivellDescriptor.id};
    for (const auto& preset : presets) {
        const std::string key = presetLoadKey(preset.first);
        // A receiver that returns false wants no further presets; stopping early still counts as
        // success.
        if (!receiver->begin_preset(receiver, preset.second.c_str(), key.c_str())) break;
        if (receiver->add_plugin_id) receiver->add_plugin_id(receiver, &plugin);
        if (receiver->set_flags) receiver->set_flags(receiver, CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
        if (receiver->add_creator) receiver->add_creator(receiver, ambivellDescriptor.vendor);
        if (receiver->set_timestamps) receiver->set_timestamps(receiver, 0, 0);
    }
    return true;
}

const void* CLAP_ABI providerExtension(const clap_preset_discovery_provider* /*p*/, const char* /*id*/) {
    return nullptr;
}

uint32_t CLAP_ABI factoryCount(const clap_preset_discovery_factory* /*f*/) { return 1; }

const clap_preset_discovery_provider_descriptor* CLAP_ABI factoryDescriptor(const clap_preset_discovery_factory* /*f*/,
                                                                            uint32_t index) {
    return index == 0 ? &providerDescriptor : nullptr;
}

const clap_preset_discovery_provider* CLAP_ABI factoryCreate(const clap_preset_discovery_factory* /*f*/,
                                                             const clap_preset_discovery_indexer* indexer,
                                                             const char* id) {
    if (!indexer || !id || std::strcmp(id, providerDescriptor.id) != 0) return nullptr;
    auto* provider = new (std::nothrow) Provider{};
    if (!provider) return nullptr;
    provider->indexer = indexer;
    // The second field, provider_data, points back at the Provider holding this record, which is
    // how providerOf finds it. The indexer is kept as a bare pointer and must still be valid when
    // init runs.
    provider->record = {&providerDescriptor, provider,         providerInit,
                        providerDestroy,     providerMetadata, providerExtension};
    return &provider->record;
}

}  // namespace

std::string presetLoadKey(int program) { return std::to_string(program); }

const clap_preset_discovery_factory ambivellPresetDiscovery = {factoryCount, factoryDescriptor, factoryCreate};
