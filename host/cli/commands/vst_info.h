// What info shows of a VST 2.4 plug-in: identity, flags, buses, programs
// and parameters.
#pragma once

#include <ostream>

#include "host/cli/plugins/vst_stereo_effect.h"

void writeVstInfo(VstStereoEffect& loaded, std::ostream& out);
