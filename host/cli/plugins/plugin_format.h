// What a plug-in format's adapter says of itself: its name, what a PLUGIN
// of it is and what the options reach in it, for the help text, the man
// page and the checks of options that only some formats have.
#pragma once

#include <string>
#include <vector>

struct PluginFormat {
    // "VST 2.4", "CLAP", ...
    const char* name;
    // What PLUGIN is in this format, a phrase of the help text.
    const char* plugin;
    // What --program chooses in it.
    const char* programs;
    // Whether --double and --headless reach it.
    bool doublePrecision;
    bool headless;
};

// Every format this build of the host loads, in the order of the help text.
const std::vector<const PluginFormat*>& pluginFormats();

// "VST 2.4, CLAP, VST 3 and LV2" (conjunction "and"): the names of the
// formats listed.
std::string formatNames(const std::vector<const PluginFormat*>& formats, const char* conjunction);
// The formats that have (for flag) double precision or headless editors.
std::vector<const PluginFormat*> formatsWith(bool PluginFormat::*flag);
