// Windows: the loader tells the DLL its own module handle when it attaches;
// the bitmaps are resources of this module, not of the host's program.
#include <windows.h>

#include "framework/platform/module_handle.h"

namespace {
HMODULE thisModule = nullptr;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    // Thread notifications stay on: the statically linked runtime cleans up
    // its per-thread data through them.
    if (reason == DLL_PROCESS_ATTACH) thisModule = instance;
    return TRUE;
}

void* pluginModuleHandle() { return reinterpret_cast<void*>(thisModule); }
