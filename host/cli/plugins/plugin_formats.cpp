/*
 * Lists the plug-in formats this build loads and words them for messages. formatsWith() filters
 * the list by one flag, and formatNames() joins whatever list it is given.
 */
#include "host/cli/plugins/clap_stereo_effect.h"
#include "host/cli/plugins/lv2_bundle.h"
#include "host/cli/plugins/plugin_format.h"
#include "host/cli/plugins/vst3_stereo_effect.h"
#include "host/cli/plugins/vst_stereo_effect.h"

const std::vector<const PluginFormat*>& pluginFormats() {
    // Built once, at the first call, so the reference returned stays valid for later callers.
    static const std::vector<const PluginFormat*> formats = [] {
        std::vector<const PluginFormat*> list = {&VstStereoEffect::kFormat, &ClapStereoEffect::kFormat,
                                                 &Vst3StereoEffect::kFormat};
        // Only where the system has it.
        if (const PluginFormat* lv2 = lv2Format()) list.push_back(lv2);
        return list;
    }();
    return formats;
}

// One name stands alone, two give "CLAP and LV2", three "VST 2.4, CLAP and LV2"; an empty list
// gives an empty string.
std::string formatNames(const std::vector<const PluginFormat*>& formats, const char* conjunction) {
    std::string names;
    for (size_t i = 0; i < formats.size(); ++i)
        names += (i == 0                    ? std::string()
                  : i + 1 == formats.size() ? std::string(" ") + conjunction + " "
                                            : std::string(", ")) +
                 formats[i]->name;
    return names;
}

std::vector<const PluginFormat*> formatsWith(bool PluginFormat::*flag) {
    std::vector<const PluginFormat*> with;
    for (const PluginFormat* format : pluginFormats())
        if (format->*flag) with.push_back(format);
    return with;
}
