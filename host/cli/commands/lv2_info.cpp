/*
 * Writes the description of a loaded LV2 plug-in as labelled lines followed by indented lists. The
 * identity comes from lilv queries on the plug-in and its world, while ports, presets, editor and
 * current control values come from the effect object. The helpers turn lilv nodes into plain
 * strings and free what lilv hands over, so the writing function itself has no lilv memory to
 * release.
 */
#include "host/cli/commands/lv2_info.h"

#include <sstream>
#include <string>

namespace {

using Port = Lv2StereoEffect::Port;

// Takes ownership of node, so pass only nodes the caller must free, such as the results of the
// name and author queries. The string is copied before the node goes. A null node and an empty
// string both read "(none)".
std::string text(LilvNode* node) {
    const std::string value = node ? lilv_node_as_string(node) : "";
    lilv_node_free(node);
    return value.empty() ? "(none)" : value;
}

// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string comes
// back.
std::string baseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Borrows uri, unlike text(): the library URI belongs to the plug-in and must not be freed here.
// The parsed path is an allocation of its own, copied and then released with lilv_free.
std::string fileName(const LilvNode* uri) {
    char* path = uri ? lilv_file_uri_parse(lilv_node_as_uri(uri), nullptr) : nullptr;
    const std::string whole = path ? path : "";
    lilv_free(path);
    return baseName(whole);
}

std::string number(const LilvPlugin* plugin, LilvWorld* world, const char* predicate) {
    LilvNode* property = lilv_new_uri(world, predicate);
    LilvNodes* values = lilv_plugin_get_value(plugin, property);
    lilv_node_free(property);
    // A node borrowed from values, so it must be turned into text before the collection is freed.
    // A property that is missing or no integer gives "?": minorVersion 2 alone shows as "2.?".
    const LilvNode* first = values ? lilv_nodes_get_first(values) : nullptr;
    const std::string value = first && lilv_node_is_int(first) ? std::to_string(lilv_node_as_int(first)) : "?";
    lilv_nodes_free(values);
    return value;
}

std::string requiredFeatures(const LilvPlugin* plugin) {
    LilvNodes* features = lilv_plugin_get_required_features(plugin);
    std::string list;
    LILV_FOREACH(nodes, i, features)
    list += (list.empty() ? "" : ", ") + std::string(lilv_node_as_uri(lilv_nodes_get(features, i)));
    lilv_nodes_free(features);
    return list.empty() ? "none required" : list;
}

void writeAudioPorts(const char* title, const Lv2StereoEffect& loaded, Port::Kind kind, std::ostream& out) {
    int count = 0;
    for (const Port& port : loaded.ports()) count += port.kind == kind;
    out << title << count << "\n";
    for (const Port& port : loaded.ports())
        if (port.kind == kind) out << "  " << port.index << "  " << port.symbol << "  " << port.name << "\n";
}

}  // namespace

void writeLv2Info(Lv2StereoEffect& loaded, std::ostream& out) {
    const LilvPlugin* plugin = loaded.plugin();
    LilvWorld* world = loaded.world();
    const Lv2Editor& editor = loaded.editor();
    out << "format:      LV2\n"
        << "uri:         " << lilv_node_as_uri(lilv_plugin_get_uri(plugin)) << "\n"
        << "name:        " << text(lilv_plugin_get_name(plugin)) << "\n"
        << "author:      " << text(lilv_plugin_get_author_name(plugin)) << "\n"
        << "version:     " << number(plugin, world, LILV_NS_LV2 "minorVersion") << "."
        << number(plugin, world, LILV_NS_LV2 "microVersion") << "\n"
        << "binary:      " << fileName(lilv_plugin_get_library_uri(plugin)) << "\n"
        << "features:    " << requiredFeatures(plugin) << "\n"
        << "editor:      "
        << (editor.found() ? "X11UI, " + baseName(editor.binary()) + (editor.takesScale() ? ", scale factor" : "")
                           : std::string("none"))
        << "\n";
    writeAudioPorts("inputs:      ", loaded, Port::kAudioInput, out);
    writeAudioPorts("outputs:     ", loaded, Port::kAudioOutput, out);

    out << "presets:     " << loaded.presets().size() << "\n";
    for (size_t i = 0; i < loaded.presets().size(); ++i) {
        const Lv2StereoEffect::Preset& preset = loaded.presets()[i];
        out << "  " << i << "  " << preset.name;
        // tellp() is above 0 only once a value has been written, which places the commas and
        // leaves out empty parentheses.
        std::ostringstream values;
        for (const auto& value : loaded.presetValues(preset))
            values << (values.tellp() > 0 ? ", " : "") << value.first << " = " << value.second;
        out << (values.tellp() > 0 ? "  (" + values.str() + ")" : "") << "\n";
    }

    int controls = 0;
    for (const Port& port : loaded.ports()) controls += port.kind == Port::kControlInput;
    out << "parameters:  " << controls << "\n";
    for (const Port& port : loaded.ports()) {
        if (port.kind != Port::kControlInput) continue;
        out << "  " << port.index << "  " << port.name << " = " << loaded.control(port.index) << "  (symbol "
            << port.symbol << ", " << port.minimum << " to " << port.maximum << ", default " << port.fallback << ")\n";
    }
}
