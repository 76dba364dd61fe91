// The module's exports where hosts dlopen it: ModuleEntry first, then the
// factory as often as they like, ModuleExit last.
#include "formats/vst3/plugin_factory.h"

extern "C" AMBIVELL_EXPORT vst3::IPluginFactory* GetPluginFactory() { return acquireFactory(); }

extern "C" AMBIVELL_EXPORT bool ModuleEntry(void* /*sharedLibraryHandle*/) {
    openModule();
    return true;
}

extern "C" AMBIVELL_EXPORT bool ModuleExit() { return closeModule(); }
