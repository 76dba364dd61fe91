/*
 * Takes a library from file to initialised entry in steps, each of which reports its own reason on
 * failure. A ClapLibrary is constructed only after init succeeded, so its destructor can call
 * deinit without checking.
 */
#include "host/clap/clap_library.h"

#include "host/module/module_library.h"

std::unique_ptr<ClapLibrary> ClapLibrary::open(const std::string& path, std::string* error) {
    std::unique_ptr<ModuleLibrary> library = ModuleLibrary::open(path, error);
    if (!library) return nullptr;
    const auto* entry = static_cast<const clap_plugin_entry*>(library->symbol("clap_entry"));
    if (!entry) {
        if (error) *error = path + " has no clap_entry";
        return nullptr;
    }
    // The version is tested first, before the entry's function pointers are relied on.
    if (!clapVersionIsCompatible(entry->clap_version) || !entry->init || !entry->deinit || !entry->get_factory) {
        if (error) *error = path + " speaks no CLAP version we know";
        return nullptr;
    }
    if (!entry->init(path.c_str())) {
        if (error) *error = path + " refused init";
        return nullptr;
    }
    return std::unique_ptr<ClapLibrary>(new ClapLibrary(std::move(library), entry));
}

ClapLibrary::ClapLibrary(std::unique_ptr<ModuleLibrary> library, const clap_plugin_entry* entry)
    : library_(std::move(library)), entry_(entry) {}

// Runs before library_ is destroyed, while the entry's code is still loaded.
ClapLibrary::~ClapLibrary() { entry_->deinit(); }
