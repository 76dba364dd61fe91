/*
 * Finds the entry through symbol(), which each platform's source implements.
 */
#include "plugin_library.h"

VstPluginEntry PluginLibrary::entry() const {
    void* address = symbol("VSTPluginMain");
    if (!address) address = symbol("main");
    return reinterpret_cast<VstPluginEntry>(address);
}
