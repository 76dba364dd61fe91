/*
 * Opens a library as the base class does, but as a PluginLibrary, and looks up the plug-in's entry
 * under its two names, the newer first.
 */
#include "host/vst2/plugin_library.h"

std::unique_ptr<PluginLibrary> PluginLibrary::open(const std::string& path, std::string* error) {
    void* handle = load(path, error);
    if (!handle) return nullptr;
    return std::unique_ptr<PluginLibrary>(new PluginLibrary(handle, path));
}

VstPluginEntry PluginLibrary::entry() const {
    void* address = symbol("VSTPluginMain");
    if (!address) address = symbol("main");
    return reinterpret_cast<VstPluginEntry>(address);
}
