#include "host/cli/commands/info_command.h"

#include <ostream>

#include "host/cli/plugins/clap_stereo_effect.h"
#include "host/cli/plugins/platform/clap_window.h"
#include "host/cli/commands/vst3_info.h"
#include "host/cli/plugins/vst_stereo_effect.h"

namespace {

std::string fourCC(VstInt32 id) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((static_cast<uint32_t>(id) >> shift) & 0xff);
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return text;
}

std::string flagNames(VstInt32 flags) {
    static const struct {
        VstInt32 bit;
        const char* name;
    } known[] = {{effFlagsHasEditor, "editor"},
                 {effFlagsCanReplacing, "replacing"},
                 {effFlagsProgramChunks, "chunks"},
                 {effFlagsIsSynth, "synth"},
                 {effFlagsNoSoundInStop, "no-sound-in-stop"},
                 {effFlagsCanDoubleReplacing, "double-replacing"}};
    std::string text;
    for (const auto& flag : known) {
        if (flags & flag.bit) text += (text.empty() ? "" : ", ") + std::string(flag.name);
    }
    return text.empty() ? "none" : text;
}

// What info shows of a VST 2.4 plug-in: identity, flags, buses, programs
// and parameters.
void writeVstInfo(VstStereoEffect& loaded, std::ostream& out) {
    PluginInstance* plugin = &loaded.instance();
    AEffect* e = plugin->effect();

    out << "format:      VST 2.4\n"
        << "name:        " << plugin->text(effGetEffectName) << "\n"
        << "vendor:      " << plugin->text(effGetVendorString) << "\n"
        << "product:     " << plugin->text(effGetProductString) << "\n"
        << "version:     " << plugin->dispatch(effGetVendorVersion) << " (record " << e->version << ", VST "
        << plugin->dispatch(effGetVstVersion) << ")\n"
        << "unique id:   " << fourCC(e->uniqueID) << " (0x" << std::hex << static_cast<uint32_t>(e->uniqueID)
        << std::dec << ")\n"
        << "category:    " << plugin->dispatch(effGetPlugCategory) << "\n"
        << "flags:       " << flagNames(e->flags) << "\n"
        << "buses:       " << e->numInputs << " in, " << e->numOutputs << " out\n"
        << "programs:    " << e->numPrograms << "\n";

    const VstIntPtr current = plugin->dispatch(effGetProgram);
    for (VstInt32 p = 0; p < e->numPrograms; ++p) {
        plugin->dispatch(effSetProgram, 0, p);
        out << "  " << p << "  " << plugin->text(effGetProgramName) << "  (param 0 = " << plugin->getParameter(0)
            << ")\n";
    }
    plugin->dispatch(effSetProgram, 0, current);

    out << "parameters:  " << e->numParams << "\n";
    for (VstInt32 i = 0; i < e->numParams; ++i) {
        out << "  " << i << "  " << plugin->text(effGetParamName, i) << " = " << plugin->text(effGetParamDisplay, i)
            << " " << plugin->text(effGetParamLabel, i) << "  (value " << plugin->getParameter(i) << ")\n";
    }
}

std::string text(const char* maybe) { return maybe && *maybe ? maybe : "(none)"; }

std::string versionText(const clap_version& v) {
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
}

std::string featureList(const char* const* features) {
    std::string list;
    for (; features && *features; ++features) list += (list.empty() ? "" : ", ") + std::string(*features);
    return list.empty() ? "none" : list;
}

void writePorts(const char* title, ClapInstance& plugin, bool isInput, std::ostream& out) {
    const auto* ports = plugin.extension<clap_plugin_audio_ports>(CLAP_EXT_AUDIO_PORTS);
    const uint32_t count = ports && ports->count && ports->get ? ports->count(plugin.plugin(), isInput) : 0;
    out << title << count << "\n";
    for (uint32_t i = 0; i < count; ++i) {
        clap_audio_port_info info{};
        if (!ports->get(plugin.plugin(), i, isInput, &info)) continue;
        info.name[sizeof info.name - 1] = 0;
        out << "  " << i << "  " << info.name << "  (" << info.channel_count << " channels"
            << (info.port_type ? std::string(", ") + info.port_type : std::string())
            << ((info.flags & CLAP_AUDIO_PORT_IS_MAIN) ? ", main" : "") << ")\n";
    }
}

// What info shows of a CLAP plug-in: its descriptor, ports, editor, presets
// and parameters.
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
    const uint32_t count = params && params->count && params->get_info ? params->count(plugin.plugin()) : 0;
    out << "parameters:  " << count << "\n";
    for (uint32_t i = 0; i < count; ++i) {
        clap_param_info info{};
        if (!params->get_info(plugin.plugin(), i, &info)) continue;
        info.name[sizeof info.name - 1] = 0;
        const double value = plugin.value(info.id);
        out << "  " << i << "  " << info.name << " = " << plugin.valueText(value, info.id) << "  (value " << value
            << ", " << info.min_value << " to " << info.max_value << ", id " << info.id << ")\n";
    }
}

}  // namespace

int runInfo(const std::string& pluginPath, std::ostream& out) {
    const std::unique_ptr<StereoEffect> loaded = openStereoEffect(pluginPath, false);
    if (loaded->format() == PluginFormat::kClap)
        writeClapInfo(static_cast<ClapStereoEffect&>(*loaded), out);
    else if (loaded->format() == PluginFormat::kVst3)
        writeVst3Info(static_cast<Vst3StereoEffect&>(*loaded), out);
    else
        writeVstInfo(static_cast<VstStereoEffect&>(*loaded), out);
    return 0;
}
