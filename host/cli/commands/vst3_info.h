// What info shows of a VST 3 plug-in: its class, buses, editor, programs
// and parameters.
#pragma once

#include <ostream>

#include "host/cli/plugins/vst3_stereo_effect.h"

void writeVst3Info(Vst3StereoEffect& loaded, std::ostream& out);
