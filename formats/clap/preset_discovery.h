// The factory presets as hosts' preset browsers index them: one provider
// that declares the presets inside the plug-in and lists them by name, each
// loaded by its program number (clap.preset-load).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "clap_abi.h"

extern const clap_preset_discovery_factory ambivellPresetDiscovery;

// Program number and name of each named program of a fresh effect
// (adapter_state.cpp).
std::vector<std::pair<int, std::string>> factoryPresets();
