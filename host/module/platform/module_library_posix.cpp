// Libraries on POSIX systems: dlopen and its kin.
#include <dlfcn.h>

#include "host/module/module_library.h"

void* ModuleLibrary::load(const std::string& path, std::string* error) {
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps
    // the library's symbols from resolving those of libraries loaded later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Reading dlerror clears it, so the message is fetched once and kept.
        const char* reason = dlerror();
        if (error) *error = reason ? reason : ("cannot load " + path);
    }
    return handle;
}

ModuleLibrary::~ModuleLibrary() { dlclose(handle_); }

void* ModuleLibrary::symbol(const char* name) const { return dlsym(handle_, name); }
