// Libraries on Windows: DLLs by LoadLibrary, their exports by GetProcAddress.
#include <windows.h>

#include "plugin_library.h"

std::unique_ptr<PluginLibrary> PluginLibrary::open(const std::string& path, std::string* error) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) {
        if (error) *error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    return std::unique_ptr<PluginLibrary>(new PluginLibrary(reinterpret_cast<void*>(module), path));
}

// Gives back the module reference that LoadLibraryA took; addresses got from symbol() must not be
// used afterwards.
PluginLibrary::~PluginLibrary() { FreeLibrary(reinterpret_cast<HMODULE>(handle_)); }

void* PluginLibrary::symbol(const char* name) const {
    // GetProcAddress returns a function pointer, so it is cast to the void* shared with the POSIX
    // side; null stays null.
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
}
