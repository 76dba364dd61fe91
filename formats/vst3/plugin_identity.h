// What the factory tells hosts about the one class it makes.
#pragma once

#include "ambivell_version.h"

constexpr const char* kPluginName = "Ambivell";
constexpr const char* kPluginVendor = "Corvane Audio DSP";
constexpr const char* kPluginVersion = AMBIVELL_VERSION_TEXT;
// The main kind first; Spatial for a stereo enhancer, Stereo for what it takes.
constexpr const char* kPluginSubCategories = "Fx|Spatial|Stereo";
// Informational only: the interface revision this module was written against.
constexpr const char* kInterfaceVersion = "VST 3.7.9";
