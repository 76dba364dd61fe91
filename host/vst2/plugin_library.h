// Opens a VST 2.4 library and finds its entry, as any host does.
#pragma once

#include <memory>
#include <string>

#include "aeffect.h"

typedef AEffect*(VSTCALLBACK* VstPluginEntry)(audioMasterCallback audioMaster);

class PluginLibrary {
public:
    // Null with a message in *error when the file cannot be loaded.
    static std::unique_ptr<PluginLibrary> open(const std::string& path, std::string* error);
    ~PluginLibrary();

    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // The address of an exported symbol, or null.
    void* symbol(const char* name) const;
    // "VSTPluginMain", else the old name "main"; null when neither exists.
    VstPluginEntry entry() const;
    const std::string& path() const { return path_; }
    // What the system gave on loading (dlopen's handle, the HMODULE).
    void* nativeHandle() const { return handle_; }

private:
    PluginLibrary(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}
    void* handle_;
    std::string path_;
};
