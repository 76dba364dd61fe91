// Libraries on POSIX systems: dlopen and its kin.
#include <dlfcn.h>

#include "plugin_library.h"

std::unique_ptr<PluginLibrary> PluginLibrary::open(const std::string& path, std::string* error) {
    // RTLD_NOW resolves all undefined references at load, so a missing one fails here and not at a
    // later call; RTLD_LOCAL keeps these symbols from resolving references in libraries loaded
    // afterwards.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror clears its message once read, so it is called a single time and kept.
        const char* reason = dlerror();
        if (error) *error = reason ? reason : ("cannot load " + path);
        return nullptr;
    }
    return std::unique_ptr<PluginLibrary>(new PluginLibrary(handle, path));
}

PluginLibrary::~PluginLibrary() { dlclose(handle_); }

void* PluginLibrary::symbol(const char* name) const { return dlsym(handle_, name); }
