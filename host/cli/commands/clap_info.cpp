/*
 * Prints a readable description of a loaded CLAP plug-in: descriptor, audio ports, presets and
 * parameters. writeClapInfo reads the descriptor and the library's factory directly, and asks the
 * plug-in itself for ports and parameters through its extensions. An extension or callback that is
 * absent shows as a count of 0, and an entry the plug-in fails to describe is left out.
 */
#include "host/cli/commands/clap_info.h"

#include <ostream>

#include "host/cli/plugins/platform/clap_window.h"

namespace {

// A null pointer and an empty text both become "(none)", so optional descriptor fields can be
// passed as they are.
std::string text(const char* maybe) { return maybe && *maybe ? maybe : "(none)"; }

std::string versionText(const clap_version& v) {
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
}

// The array ends with a null pointer. A null array and one without entries both give "none".
std::string featureList(const char* const* features) {
    std::string list;
    for (; features && *features; ++features) list += (list.empty() ? "" : ", ") + std::string(*features);
    return list.empty() ? "none" : list;
}

void writePorts(const char* title, ClapInstance& plugin, bool isInput, std::ostream& out) {
    const auto* ports = plugin.extension<clap_plugin_audio_ports>(CLAP_EXT_AUDIO_PORTS);
    // Tests both callbacks before either is used; with a count of 0 the loop never touches ports,
    // which may be null.
    const uint32_t count = ports && ports->count && ports->get ? ports->count(plugin.plugin(), isInput) : 0;
    out << title << count << "\n";
    for (uint32_t i = 0; i < count; ++i) {
        clap_audio_port_info info{};
        // The index printed is the plug-in's own, so a skipped port leaves a gap in the numbers
        // and the count above still includes it.
        if (!ports->get(plugin.plugin(), i, isInput, &info)) continue;
        // The plug-in fills this array; the forced terminator keeps the printing inside it.
        info.name[sizeof info.name - 1] = 0;
        out << "  " << i << "  " << info.name << "  (" << info.channel_count << " channels"
            << (info.port_type ? std::string(", ") + info.port_type : std::string())
            << ((info.flags & CLAP_AUDIO_PORT_IS_MAIN) ? ", main" : "") << ")\n";
    }
}

}  // namespace

void writeClapInfo(ClapStereoEffect& loaded, std::ostream& out) {
    ClapInstance& plugin = loaded.instance();
    const clap_plugin_descriptor& d = loaded.descriptor();
    const clap_plugin_factory* factory = loaded.library().pluginFactory();
    const uint32_t plugins = factory->get_plugin_count(factory);

    out << "format:      CLAP " << versionText(loaded.library().entry().clap_version) << "\n"
        << "name:        " << text(d.name) << "\n"
        << "vendor:      " << text(d.vendor) << "\n"
        << "id:          " << text(d.id) << (plugins > 1 ? " (the first of " + std::to_string(plugins) + ")" : "")
        << "\n"
        << "version:     " << text(d.version) << " (CLAP " << versionText(d.clap_version) << ")\n"
        << "description: " << text(d.description) << "\n"
        << "features:    " << featureList(d.features) << "\n"
        << "editor:      " << (loaded.hasEditor() ? clapWindowApi() : "none") << "\n";
    writePorts("inputs:      ", plugin, true, out);
    writePorts("outputs:     ", plugin, false, out);

    out << "presets:     " << loaded.presets().size() << "\n";
    for (size_t i = 0; i < loaded.presets().size(); ++i) out << "  " << i << "  " << loaded.presets()[i].name << "\n";

    const clap_plugin_params* params = plugin.params();
    // The same guard as for ports: without the extension or one of these two callbacks the list is
    // empty.
    const uint32_t count = params && params->count && params->get_info ? params->count(plugin.plugin()) : 0;
    out << "parameters:  " << count << "\n";
    for (uint32_t i = 0; i < count; ++i) {
        clap_param_info info{};
        if (!params->get_info(plugin.plugin(), i, &info)) continue;
        info.name[sizeof info.name - 1] = 0;
        // Values are looked up by the parameter's id, not by its index i. The two may differ, so
        // the line shows both, along with the plug-in's own text for the value.
        const double value = plugin.value(info.id);
        out << "  " << i << "  " << info.name << " = " << plugin.valueText(value, info.id) << "  (value " << value
            << ", " << info.min_value << " to " << info.max_value << ", id " << info.id << ")\n";
    }
}
