/*
 * Loads a shared library through the system's loader and looks up its exported names. The object
 * that open() returns owns the handle and unloads the library when destroyed, so addresses from
 * symbol() and entry() must not be used after that.
 */
#include "plugin_library.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

std::unique_ptr<PluginLibrary> PluginLibrary::open(const std::string& path, std::string* error) {
#if defined(_WIN32)
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) {
        if (error) *error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    return std::unique_ptr<PluginLibrary>(new PluginLibrary(reinterpret_cast<void*>(module), path));
#else
    // RTLD_NOW makes a library with unresolved functions fail here and not at their first call;
    // RTLD_LOCAL keeps its names from libraries loaded later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Read once into a variable, because dlerror clears its message when called.
        const char* reason = dlerror();
        if (error) *error = reason ? reason : ("cannot load " + path);
        return nullptr;
    }
    return std::unique_ptr<PluginLibrary>(new PluginLibrary(handle, path));
#endif
}

PluginLibrary::~PluginLibrary() {
#if defined(_WIN32)
    FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
}

void* PluginLibrary::symbol(const char* name) const {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
#else
    return dlsym(handle_, name);
#endif
}

VstPluginEntry PluginLibrary::entry() const {
    void* address = symbol("VSTPluginMain");
    if (!address) address = symbol("main");
    return reinterpret_cast<VstPluginEntry>(address);
}
