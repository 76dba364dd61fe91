/*
 * Opens the plug-in and lets the loaded effect write its own description to out.
 */
#include "host/cli/commands/info_command.h"

#include "host/cli/plugins/stereo_effect.h"

int runInfo(const std::string& pluginPath, std::ostream& out) {
    const std::unique_ptr<StereoEffect> loaded = openStereoEffect(pluginPath, false);
    loaded->writeInfo(out);
    return 0;
}
