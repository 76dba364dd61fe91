// Opens a .clap file as a CLAP host does: loads it, finds the clap_entry
// data object, checks its version and calls init with the file's path;
// deinit and unload on destruction.
#pragma once

#include <memory>
#include <string>

#include "abi/clap.h"

class ModuleLibrary;

class ClapLibrary {
public:
    // Null with a message in *error when the file is no usable CLAP library.
    static std::unique_ptr<ClapLibrary> open(const std::string& path, std::string* error);
    ~ClapLibrary();

    ClapLibrary(const ClapLibrary&) = delete;
    ClapLibrary& operator=(const ClapLibrary&) = delete;

    const clap_plugin_entry& entry() const { return *entry_; }
    const void* factory(const char* id) const { return entry_->get_factory(id); }
    const clap_plugin_factory* pluginFactory() const {
        return static_cast<const clap_plugin_factory*>(factory(CLAP_PLUGIN_FACTORY_ID));
    }

private:
    ClapLibrary(std::unique_ptr<ModuleLibrary> library, const clap_plugin_entry* entry);
    std::unique_ptr<ModuleLibrary> library_;
    const clap_plugin_entry* entry_;
};
