// What info shows of a CLAP plug-in: its descriptor, ports, editor, presets
// and parameters.
#pragma once

#include <ostream>

#include "host/cli/plugins/clap_stereo_effect.h"

void writeClapInfo(ClapStereoEffect& loaded, std::ostream& out);
