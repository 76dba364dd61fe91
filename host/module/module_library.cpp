/*
 * Builds an object only around a handle that load returned, so the destructor always has one to
 * close.
 */
#include "host/module/module_library.h"

std::unique_ptr<ModuleLibrary> ModuleLibrary::open(const std::string& path, std::string* error) {
    void* handle = load(path, error);
    if (!handle) return nullptr;
    return std::unique_ptr<ModuleLibrary>(new ModuleLibrary(handle, path));
}
