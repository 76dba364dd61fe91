/*
 * Asks lilv where our plug-in is installed, whether it has the gain port, and which of its presets
 * set that port. A fresh lilv world is loaded for each search, optionally with LV2_PATH hidden,
 * and everything wanted is copied into the result before the world is freed. The small deleters
 * let unique_ptr own lilv's nodes and collections, while plug-ins and nodes taken out of a
 * collection are only borrowed.
 */
#include "lv2_plugin_place.h"

#include <lilv/lilv.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

constexpr const char kPresetClass[] = "http://lv2plug.in/ns/ext/presets#Preset";
constexpr const char kPresetValue[] = "http://lv2plug.in/ns/ext/presets#value";
constexpr const char kLabel[] = "http://www.w3.org/2000/01/rdf-schema#label";
constexpr const char kPort[] = "http://lv2plug.in/ns/lv2core#port";
constexpr const char kSymbol[] = "http://lv2plug.in/ns/lv2core#symbol";

struct NodeFree {
    void operator()(LilvNode* node) const { lilv_node_free(node); }
};
using Node = std::unique_ptr<LilvNode, NodeFree>;
struct NodesFree {
    void operator()(LilvNodes* nodes) const { lilv_nodes_free(nodes); }
};
using Nodes = std::unique_ptr<LilvNodes, NodesFree>;
struct WorldFree {
    void operator()(LilvWorld* world) const { lilv_world_free(world); }
};

// Takes LV2_PATH out of the environment for as long as it lives.
class WithoutLv2Path {
public:
    // This changes the environment of the whole process, so no other thread should use the
    // environment meanwhile.
    WithoutLv2Path() {
        if (const char* path = std::getenv("LV2_PATH")) {
            saved_ = path;
            unsetenv("LV2_PATH");
        }
    }
    ~WithoutLv2Path() {
        if (saved_) setenv("LV2_PATH", saved_->c_str(), 1);
    }

private:
    // Empty when LV2_PATH was not set, which differs from set but empty: the destructor restores
    // only a value that was there.
    std::optional<std::string> saved_;
};

std::string pathOf(const LilvNode* fileUri) {
    // lilv allocates the path, or returns null for a URI that is not a file; the result is then
    // empty.
    char* path = lilv_file_uri_parse(lilv_node_as_uri(fileUri), nullptr);
    std::string text = path ? path : "";
    lilv_free(path);
    if (!text.empty() && text.back() != '/') text += '/';
    return text;
}

// The value the preset gives the gain port, if it gives one.
std::optional<float> presetGain(LilvWorld* world, const LilvNode* preset) {
    const Node port(lilv_new_uri(world, kPort)), symbol(lilv_new_uri(world, kSymbol)),
        value(lilv_new_uri(world, kPresetValue));
    // A preset has one port node per setting, each carrying a symbol and a value; the loop looks
    // for the one whose symbol is the gain port's.
    const Nodes settings(lilv_world_find_nodes(world, preset, port.get(), nullptr));
    LILV_FOREACH(nodes, i, settings.get()) {
        const LilvNode* setting = lilv_nodes_get(settings.get(), i);
        const Node name(lilv_world_get(world, setting, symbol.get(), nullptr));
        if (!name || std::string(lilv_node_as_string(name.get())) != kLv2GainSymbol) continue;
        const Node number(lilv_world_get(world, setting, value.get(), nullptr));
        // Turtle reads a plain 1 as an integer and 1.0 as a decimal, so both kinds are accepted.
        if (number && (lilv_node_is_float(number.get()) || lilv_node_is_int(number.get())))
            return lilv_node_as_float(number.get());
    }
    return std::nullopt;
}

}  // namespace

Lv2PluginPlace findLv2Plugin(Lv2Search search) {
    // Declared before the world, so the variable is hidden while lilv loads and comes back only
    // after the world is freed.
    std::optional<WithoutLv2Path> unset;
    if (search == Lv2Search::kUnlessSet) unset.emplace();
    // Freed after all nodes made below, which belong to this world.
    const std::unique_ptr<LilvWorld, WorldFree> owner(lilv_world_new());
    LilvWorld* world = owner.get();
    lilv_world_load_all(world);

    Lv2PluginPlace place;
    const Node uri(lilv_new_uri(world, kLv2PluginUri));
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri.get());
    // Not installed: the bundle stays empty, which tells the caller so.
    if (!plugin) return place;
    place.bundle = pathOf(lilv_plugin_get_bundle_uri(plugin));
    const Node gainSymbol(lilv_new_string(world, kLv2GainSymbol));
    place.hasGainPort = lilv_plugin_get_port_by_symbol(plugin, gainSymbol.get()) != nullptr;

    const Node presetClass(lilv_new_uri(world, kPresetClass)), label(lilv_new_uri(world, kLabel));
    const Nodes presets(lilv_plugin_get_related(plugin, presetClass.get()));
    LILV_FOREACH(nodes, i, presets.get()) {
        const LilvNode* preset = lilv_nodes_get(presets.get(), i);
        // A bundle's manifest usually only points to the file with the preset's settings; without
        // loading that, the port values would not be found.
        lilv_world_load_resource(world, preset);
        const Node name(lilv_world_get(world, preset, label.get(), nullptr));
        const std::optional<float> gain = presetGain(world, preset);
        // A preset without a label or a gain value is left out.
        if (name && gain) place.presets.push_back({lilv_node_as_string(name.get()), *gain});
    }
    // Stable, so presets of equal gain keep the order in which lilv gave them.
    std::stable_sort(place.presets.begin(), place.presets.end(),
                     [](const Lv2Preset& a, const Lv2Preset& b) { return a.gain < b.gain; });
    return place;
}
