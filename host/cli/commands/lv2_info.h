// What info shows of an LV2 plug-in: its URI, name, author, binary, UI,
// audio ports, presets and control ports.
#pragma once

#include <ostream>

#include "host/cli/plugins/lv2_stereo_effect.h"

void writeLv2Info(Lv2StereoEffect& loaded, std::ostream& out);
