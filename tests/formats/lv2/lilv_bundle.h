// The bundle as an LV2 host finds it: a lilv world loaded from LV2_PATH (the
// tests point it at the build's lv2 folder), the plug-in by its URI, and its
// presets with the values lilv reads for them.
#pragma once

#include <lilv/lilv.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/lv2/lv2_ports.h"

namespace ambivell_lv2 {
// The port the tests drive: the gain, the effect's first parameter, with the
// symbol sessions and presets store for it.
constexpr uint32_t kGain = kFirstControl;
constexpr const char* kGainSymbol = "gain";
}  // namespace ambivell_lv2

class LilvBundle {
public:
    LilvBundle();
    ~LilvBundle();
    LilvBundle(const LilvBundle&) = delete;
    LilvBundle& operator=(const LilvBundle&) = delete;

    LilvWorld* world() const { return world_; }
    // Null when no plug-in of our URI was found.
    const LilvPlugin* plugin() const { return plugin_; }
    // A node of the world's, freed with the bundle.
    const LilvNode* uri(const char* text);

    struct Preset {
        std::string uri, label;
        // Each port value the preset sets, by symbol.
        std::vector<std::pair<std::string, float>> values;
    };
    std::vector<Preset> presets();

private:
    LilvWorld* world_;
    const LilvPlugin* plugin_ = nullptr;
    std::vector<LilvNode*> nodes_;
};

// A file: URI as a path.
std::string pathOf(const LilvNode* uri);
