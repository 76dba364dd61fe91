// The LV2 format where the system has it (on Linux, through lilv): its
// description, and a bundle opened as a stereo effect. Elsewhere there is
// no description and a bundle is refused.
#pragma once

#include <memory>
#include <string>

#include "host/cli/plugins/plugin_format.h"
#include "host/cli/plugins/stereo_effect.h"

// Null where this build loads no LV2 plug-ins.
const PluginFormat* lv2Format();
// path: a folder named .lv2. Throws CommandError (plug-in).
std::unique_ptr<StereoEffect> openLv2Bundle(const std::string& path, bool requireStereo);
