#include "test_plugin.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#else
#include <limits.h>
#include <unistd.h>
#endif

std::string testProgramDirectory() {
#if defined(_WIN32)
    char buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    std::string path(buffer, length);
    return path.substr(0, path.find_last_of("\\/") + 1);
#else
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path(buffer, length > 0 ? static_cast<size_t>(length) : 0);
    return path.substr(0, path.find_last_of('/') + 1);
#endif
}

std::string pluginPath() {
    if (const char* path = std::getenv("AMBIVELL_PLUGIN")) {
        if (*path) return path;
    }
#if defined(_WIN32)
    return testProgramDirectory() + "Ambivell.dll";
#else
    return testProgramDirectory() + "Ambivell.so";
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
