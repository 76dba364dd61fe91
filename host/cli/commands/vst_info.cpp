/*
 * Prints a loaded VST 2.4 plug-in as aligned text, partly from the fields of its AEffect record
 * and partly from dispatcher calls. Listing the programs means selecting each in turn, so the
 * current one is remembered first and selected again before the parameters are read.
 */
#include "host/cli/commands/vst_info.h"

#include <ostream>

namespace {

// Reads the id as four characters, highest byte first: 0x41626364 gives "Abcd". Bytes outside
// printable ASCII become '?', so that they cannot disturb the terminal.
std::string fourCC(VstInt32 id) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((static_cast<uint32_t>(id) >> shift) & 0xff);
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return text;
}

// Bits that are not in the table are not shown, so "none" means that no known flag is set.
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

}  // namespace

void writeVstInfo(VstStereoEffect& loaded, std::ostream& out) {
    PluginInstance* plugin = &loaded.instance();
    AEffect* e = plugin->effect();

    // std::hex stays in force on the stream until std::dec undoes it; without that, the category,
    // bus and program numbers below would print in hexadecimal.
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
        // The name and parameter 0 are read from whichever program is current, so it has to be
        // selected first.
        plugin->dispatch(effSetProgram, 0, p);
        out << "  " << p << "  " << plugin->text(effGetProgramName) << "  (param 0 = " << plugin->getParameter(0)
            << ")\n";
    }
    // Must come before the parameter list, which would otherwise show the last program's values.
    plugin->dispatch(effSetProgram, 0, current);

    out << "parameters:  " << e->numParams << "\n";
    for (VstInt32 i = 0; i < e->numParams; ++i) {
        out << "  " << i << "  " << plugin->text(effGetParamName, i) << " = " << plugin->text(effGetParamDisplay, i)
            << " " << plugin->text(effGetParamLabel, i) << "  (value " << plugin->getParameter(i) << ")\n";
    }
}
