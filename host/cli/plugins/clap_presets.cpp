/*
 * Collects the presets stored inside a plug-in by playing the host's side of CLAP preset
 * discovery. For each provider of the library's factory, init() can declare locations through the
 * indexer callbacks, and get_metadata() then reports presets through the receiver callbacks. Both
 * callback tables carry a pointer to one Listing on the stack of listClapPresets(), which gathers
 * the results. A preset is added when it begins and dropped again when it ends if it named other
 * plug-ins but not the one asked for.
 */
#include "host/cli/plugins/clap_presets.h"

#include <cstring>

namespace {

struct Listing {
    const std::string& pluginId;
    std::vector<ClapPreset> presets;
    std::vector<clap_preset_discovery_location> locations;
    // The preset begun last: whether a plug-in id was given, and ours.
    bool named = false, ours = false;

    // Settles the preset begun last, since its plug-in ids arrive after it was added. Naming other
    // plug-ins but not ours removes it; naming none, or ours among several, keeps it. Resetting
    // both flags makes a second call in a row harmless.
    void endPreset() {
        if (!presets.empty() && named && !ours) presets.pop_back();
        named = ours = false;
    }
};

Listing& listingOf(const clap_preset_discovery_indexer* indexer) {
    return *static_cast<Listing*>(indexer->indexer_data);
}
Listing& listingOf(const clap_preset_discovery_metadata_receiver* receiver) {
    return *static_cast<Listing*>(receiver->receiver_data);
}

bool CLAP_ABI declareFiletype(const clap_preset_discovery_indexer*, const clap_preset_discovery_filetype*) {
    return true;
}
bool CLAP_ABI declareLocation(const clap_preset_discovery_indexer* indexer,
                              const clap_preset_discovery_location* location) {
    // Only presets inside the plug-in: files would mean searching folders.
    if (location && location->kind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN)
        listingOf(indexer).locations.push_back(*location);
    // True also for the kinds left out, so that a provider does not take the omission for a
    // failure.
    return true;
}
bool CLAP_ABI declareSoundpack(const clap_preset_discovery_indexer*, const clap_preset_discovery_soundpack*) {
    return true;
}
const void* CLAP_ABI indexerExtension(const clap_preset_discovery_indexer*, const char*) { return nullptr; }

void CLAP_ABI onError(const clap_preset_discovery_metadata_receiver*, int32_t, const char*) {}
bool CLAP_ABI beginPreset(const clap_preset_discovery_metadata_receiver* receiver, const char* name,
                          const char* loadKey) {
    Listing& listing = listingOf(receiver);
    // The ids of the preset before are complete now; it must be settled before the new one becomes
    // the last in the list.
    listing.endPreset();
    listing.presets.push_back({name ? name : "", loadKey ? loadKey : ""});
    return true;
}
void CLAP_ABI addPluginId(const clap_preset_discovery_metadata_receiver* receiver, const clap_universal_plugin_id* id) {
    Listing& listing = listingOf(receiver);
    listing.named = true;
    // An id of another ABI still counts as naming a plug-in: a preset given just for such an id
    // sets named but not ours, and is dropped.
    if (id && id->abi && id->id && std::strcmp(id->abi, "clap") == 0 && listing.pluginId == id->id) listing.ours = true;
}
void CLAP_ABI setSoundpackId(const clap_preset_discovery_metadata_receiver*, const char*) {}
void CLAP_ABI setFlags(const clap_preset_discovery_metadata_receiver*, uint32_t) {}
void CLAP_ABI addCreator(const clap_preset_discovery_metadata_receiver*, const char*) {}
void CLAP_ABI setDescription(const clap_preset_discovery_metadata_receiver*, const char*) {}
void CLAP_ABI setTimestamps(const clap_preset_discovery_metadata_receiver*, uint64_t, uint64_t) {}
void CLAP_ABI addFeature(const clap_preset_discovery_metadata_receiver*, const char*) {}
void CLAP_ABI addExtraInfo(const clap_preset_discovery_metadata_receiver*, const char*, const char*) {}

const clap_preset_discovery_factory* discoveryFactory(const ClapLibrary& library) {
    const void* factory = library.factory(CLAP_PRESET_DISCOVERY_FACTORY_ID);
    // A library that offers the factory just under the compat id is served as well.
    if (!factory) factory = library.factory(CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT);
    return static_cast<const clap_preset_discovery_factory*>(factory);
}

}  // namespace

std::vector<ClapPreset> listClapPresets(const ClapLibrary& library, const std::string& pluginId) {
    const clap_preset_discovery_factory* factory = discoveryFactory(library);
    if (!factory || !factory->count || !factory->get_descriptor || !factory->create) return {};
    Listing listing{pluginId, {}, {}};
    const clap_preset_discovery_indexer indexer = {
        CLAP_VERSION_OURS, "ambivell-host",  "Corvane",       "", "1.0", &listing, declareFiletype,
        declareLocation,   declareSoundpack, indexerExtension};
    const clap_preset_discovery_metadata_receiver receiver = {&listing,       onError,    beginPreset, addPluginId,
                                                              setSoundpackId, setFlags,   addCreator,  setDescription,
                                                              setTimestamps,  addFeature, addExtraInfo};

    const uint32_t providers = factory->count(factory);
    for (uint32_t i = 0; i < providers; ++i) {
        const clap_preset_discovery_provider_descriptor* descriptor = factory->get_descriptor(factory, i);
        if (!descriptor || !descriptor->id) continue;
        const clap_preset_discovery_provider* provider = factory->create(factory, &indexer, descriptor->id);
        if (!provider) continue;
        // Each provider starts with no locations. The stored structs are shallow copies whose
        // strings belong to the provider that declared them, so they must not be used once it is
        // destroyed.
        listing.locations.clear();
        if (provider->init && provider->init(provider) && provider->get_metadata) {
            for (const auto& location : listing.locations) {
                provider->get_metadata(provider, location.kind, location.location, &receiver);
                // No further preset begins after the last one of a location, so it is settled
                // here.
                listing.endPreset();
            }
        }
        // Runs even when init() failed, because create() has already made the provider.
        if (provider->destroy) provider->destroy(provider);
    }
    return listing.presets;
}
