// The factory presets as hosts' preset browsers index them: one provider
// that declares the presets inside the plug-in and lists them by name, each
// loaded by its program number (clap.preset-load).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "abi/clap.h"

extern const clap_preset_discovery_factory ambivellPresetDiscovery;

// The key a preset is listed and loaded by: its program number in the
// plain decimal spelling, the only spelling a load accepts.
std::string presetLoadKey(int program);

// Program number and name of each named program of a fresh effect
// (adapter_state.cpp).
std::vector<std::pair<int, std::string>> factoryPresets();
