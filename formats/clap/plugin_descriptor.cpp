#include "formats/clap/plugin_descriptor.h"

#include "ambivell_version.h"

namespace {
// The main category first, then what kind of effect, then what it takes.
const char* const features[] = {"audio-effect", "utility", "mixing", "stereo", nullptr};
}  // namespace

const clap_plugin_descriptor ambivellDescriptor = {
    CLAP_VERSION_OURS,
    "com.corvane.ambivell",
    "Ambivell",
    "Corvane Audio DSP",
    "",
    "",
    "",
    AMBIVELL_VERSION_TEXT,
    "Stereo widener: keeps the mid of a stereo signal and raises its side",
    features,
};
