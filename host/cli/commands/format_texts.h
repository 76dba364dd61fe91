// The texts that list the plug-in formats the host loads, made from the
// adapters' descriptions: the help text's part on PLUGIN, the man page's
// FORMATS section, and what exit status 3 says.
#pragma once

#include <string>

std::string pluginHelpText();
// Roff, from ".SH FORMATS" to the line before the next section.
std::string formatsManSection();
// "no stereo VST 2.4, CLAP, VST 3 or LV2 effect"
std::string noStereoEffectText();
// The help text's line (or lines) on exit status 3.
std::string pluginExitStatusHelp();
