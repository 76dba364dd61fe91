// What every entry-level test needs: the built plug-in, opened once per test
// program, and fresh effect instances driven through the record.
#pragma once

#include <memory>
#include <string>

#include "host/vst2/plugin_instance.h"
#include "tests/support/program_directory.h"
#include "host/vst2/plugin_library.h"

// The file the environment variable names if set, else the library of that
// base name (".so" or ".dll" added) beside the test program.
std::string libraryPath(const char* environmentVariable, const std::string& baseName);

// AMBIVELL_PLUGIN if set, else the plug-in beside the test program.
std::string pluginPath();

// The library, loaded on first use and kept for the whole test program.
const PluginLibrary& pluginLibrary();

// A new effect created through the entry for host; fails the test if none.
std::unique_ptr<PluginInstance> createPlugin(PluginHost& host);
