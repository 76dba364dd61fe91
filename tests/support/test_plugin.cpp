#include "test_plugin.h"

#include <gtest/gtest.h>

#include <cstdlib>

std::string pluginPath() {
    if (const char* path = std::getenv("AMBIVELL_PLUGIN")) {
        if (*path) return path;
    }
#if defined(_WIN32)
    return programDirectory() + "Ambivell.dll";
#else
    return programDirectory() + "Ambivell.so";
#endif
}

const PluginLibrary& pluginLibrary() {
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
