// The presets a CLAP library says are inside its plug-in, as a preset
// browser indexes them: every provider of its preset-discovery factory,
// every location of kind "inside the plug-in", in the order given.
#pragma once

#include <string>
#include <vector>

#include "host/clap/clap_library.h"

struct ClapPreset {
    std::string name;
    std::string loadKey;
};

// The presets for the plug-in of the given id (presets that name no plug-in
// count for every plug-in of the library); empty when the library offers
// no preset discovery.
std::vector<ClapPreset> listClapPresets(const ClapLibrary& library, const std::string& pluginId);
