/*
 * Locates the plug-in, loads it once and creates effects from it. Instances from createPlugin all
 * come from that shared library.
 */
#include "tests/support/test_plugin.h"

#include <gtest/gtest.h>

#include <cstdlib>

std::string libraryPath(const char* environmentVariable, const std::string& baseName) {
    if (const char* path = std::getenv(environmentVariable)) {
        // A variable that is set but empty counts as unset.
        if (*path) return path;
    }
#if defined(_WIN32)
    return programDirectory() + baseName + ".dll";
#else
    return programDirectory() + baseName + ".so";
#endif
}

std::string pluginPath() { return libraryPath("AMBIVELL_PLUGIN", "Ambivell"); }

const PluginLibrary& pluginLibrary() {
    // The static's initialiser runs on first use. Failure aborts the program, since the reference
    // returned below needs a library.
    static std::unique_ptr<PluginLibrary> library = [] {
        std::string error;
        auto opened = PluginLibrary::open(pluginPath(), &error);
        if (!opened) {
            ADD_FAILURE() << error;
            std::abort();
        }
        return opened;
    }();
    return *library;
}

std::unique_ptr<PluginInstance> createPlugin(PluginHost& host) {
    std::string error;
    auto instance = PluginInstance::create(pluginLibrary(), host, &error);
    EXPECT_TRUE(instance) << error;
    return instance;
}
