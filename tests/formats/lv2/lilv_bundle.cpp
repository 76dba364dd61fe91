/*
 * Loads every bundle lilv can find into one world and reads the presets of a single plug-in from
 * it. The constructor looks the plug-in up by URI; presets() then walks its related preset
 * resources, loads each into the same world, and has lilv rebuild its state and hand the port
 * values to collectValue. Nodes made by uri() are kept in nodes_ and freed before the world they
 * belong to.
 */
#include "tests/formats/lv2/lilv_bundle.h"

#include <lv2/presets/presets.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <map>

#include "formats/lv2/lv2_ports.h"

LilvBundle::LilvBundle() : world_(lilv_world_new()) {
    lilv_world_load_all(world_);
    plugin_ = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), uri(AMBIVELL_LV2_URI));
}

LilvBundle::~LilvBundle() {
    for (LilvNode* node : nodes_) lilv_node_free(node);
    lilv_world_free(world_);
}

// Each call makes a new node, even for a text used before. The vector holds pointers, so nodes
// already returned stay valid as it grows.
const LilvNode* LilvBundle::uri(const char* text) {
    nodes_.push_back(lilv_new_uri(world_, text));
    return nodes_.back();
}

namespace {

// The URIs a state needs mapped, kept for the bundle's lifetime.
LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri) {
    auto& ids = *static_cast<std::map<std::string, LV2_URID>*>(handle);
    // A URI seen before keeps its number, as emplace leaves an existing entry alone. Numbers start
    // at 1 because LV2 reserves 0 for no URID.
    return ids.emplace(uri, static_cast<LV2_URID>(ids.size() + 1)).first->second;
}

void collectValue(const char* symbol, void* presetData, const void* value, uint32_t size, uint32_t type) {
    (void)type;
    auto* preset = static_cast<LilvBundle::Preset*>(presetData);
    if (size == sizeof(float)) preset->values.emplace_back(symbol, *static_cast<const float*>(value));
}

}  // namespace

std::vector<LilvBundle::Preset> LilvBundle::presets() {
    std::vector<Preset> found;
    if (!plugin_) return found;
    std::map<std::string, LV2_URID> ids;
    LV2_URID_Map map{&ids, mapUri};
    LilvNodes* related = lilv_plugin_get_related(plugin_, uri(LV2_PRESETS__Preset));
    LILV_FOREACH(nodes, i, related) {
        const LilvNode* presetUri = lilv_nodes_get(related, i);
        // The label and state are looked up in the world, so the preset's own data has to be
        // loaded first.
        lilv_world_load_resource(world_, presetUri);
        Preset preset;
        preset.uri = lilv_node_as_uri(presetUri);
        LilvNodes* labels = lilv_world_find_nodes(world_, presetUri, uri(LILV_NS_RDFS "label"), nullptr);
        // With no label, or several, the preset's label stays empty.
        if (labels && lilv_nodes_size(labels) == 1) preset.label = lilv_node_as_string(lilv_nodes_get_first(labels));
        lilv_nodes_free(labels);
        // The values exactly as a host restores them.
        if (LilvState* state = lilv_state_new_from_world(world_, &map, presetUri)) {
            lilv_state_emit_port_values(state, collectValue, &preset);
            lilv_state_free(state);
        }
        found.push_back(preset);
    }
    lilv_nodes_free(related);
    return found;
}

std::string pathOf(const LilvNode* uri) {
    char* path = lilv_file_uri_parse(lilv_node_as_uri(uri), nullptr);
    std::string out = path ? path : "";
    lilv_free(path);
    return out;
}
