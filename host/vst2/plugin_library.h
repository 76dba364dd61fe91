// Opens a VST 2.4 library and finds its entry, as any host does.
#pragma once

#include <memory>
#include <string>

#include "abi/vst2.h"
#include "host/module/module_library.h"

typedef AEffect*(VSTCALLBACK* VstPluginEntry)(audioMasterCallback audioMaster);

class PluginLibrary : public ModuleLibrary {
public:
    // Null with a message in *error when the file cannot be loaded.
    static std::unique_ptr<PluginLibrary> open(const std::string& path, std::string* error);

    // "VSTPluginMain", else the old name "main"; null when neither exists.
    VstPluginEntry entry() const;

private:
    using ModuleLibrary::ModuleLibrary;
};
