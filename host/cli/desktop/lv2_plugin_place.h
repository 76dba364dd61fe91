// Ambivell's LV2 plug-in as PipeWire's filter-chain finds it: through lilv,
// in the folders of LV2_PATH or, when that is not set, lilv's own (~/.lv2,
// /usr/lib/lv2, /usr/local/lib/lv2 and the system's library folder).
#pragma once

#include <string>
#include <vector>

constexpr const char kLv2PluginUri[] = "https://corvane.audio/lv2/ambivell";
// The control port the drop-in sets.
constexpr const char kLv2GainSymbol[] = "gain";

struct Lv2Preset {
    std::string name;
    float gain = 0;
};

struct Lv2PluginPlace {
    // The bundle's folder with a final slash; empty when lilv found no
    // plug-in of our URI.
    std::string bundle;
    bool hasGainPort = false;
    // The presets that set the gain, from the mildest to the widest.
    std::vector<Lv2Preset> presets;
};

enum class Lv2Search {
    kAsHere,    // with this process's LV2_PATH
    kUnlessSet  // as a process without LV2_PATH sees it
};

Lv2PluginPlace findLv2Plugin(Lv2Search search);
