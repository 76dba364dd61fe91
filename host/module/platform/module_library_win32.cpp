// Libraries on Windows: DLLs by LoadLibrary, their exports by GetProcAddress.
#include <windows.h>

#include "host/module/module_library.h"

void* ModuleLibrary::load(const std::string& path, std::string* error) {
    // The A form takes the path in the process's ANSI code page.
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module && error) *error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return reinterpret_cast<void*>(module);
}

// Gives back the one reference LoadLibraryA took; the DLL stays mapped while other loads of it are
// open.
ModuleLibrary::~ModuleLibrary() { FreeLibrary(reinterpret_cast<HMODULE>(handle_)); }

void* ModuleLibrary::symbol(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
}
