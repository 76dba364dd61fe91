// Windows: the bitmaps are resources of the plug-in's own module, found
// through the handle its DllMain recorded (never the host program's).
#include <windows.h>

#include "framework/platform/module_handle.h"
#include "resources/resource_lookup.h"

namespace {

// An integer resource name; only 1 to 65535 can be one, anything else would
// be taken for a pointer to a string.
LPCWSTR integerName(unsigned id) { return reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(id)); }

constexpr unsigned kBitmapType = 2;  // RT_BITMAP

}  // namespace

bool findBitmapResource(int id, ResourceBytes* out) {
    if (id < 1 || id > 0xFFFF) return false;
    const HMODULE module = static_cast<HMODULE>(pluginModuleHandle());
    const HRSRC found = FindResourceW(module, integerName(static_cast<unsigned>(id)), integerName(kBitmapType));
    if (!found) return false;
    const HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return false;
    if (out)
        *out = ResourceBytes{static_cast<const uint8_t*>(data), static_cast<size_t>(SizeofResource(module, found))};
    return true;
}
