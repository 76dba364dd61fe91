// The module's exports on Windows: InitDll after LoadLibrary, the factory as
// often as hosts like, ExitDll before FreeLibrary. Stdcall on 32-bit
// Windows; the module-definition file exports the undecorated names.
#include "formats/vst3/plugin_factory.h"

extern "C" vst3::IPluginFactory* VST3_CALL GetPluginFactory() { return acquireFactory(); }

extern "C" bool VST3_CALL InitDll() {
    openModule();
    return true;
}

extern "C" bool VST3_CALL ExitDll() { return closeModule(); }
