// LV2 is a Linux format here: a bundle is refused, and the help lists no
// LV2.
#include "host/cli/command_error.h"
#include "host/cli/plugins/lv2_bundle.h"

const PluginFormat* lv2Format() { return nullptr; }

std::unique_ptr<StereoEffect> openLv2Bundle(const std::string& path, bool) {
    throw CommandError(kExitPlugin, "plug-in " + path +
                                        " is an LV2 bundle, which this build does not load (LV2 "
                                        "plug-ins are loaded on Linux)");
}
