// VST 3 modules on Windows: Contents/x86-win or x86_64-win/<name>.vst3 (the
// DLL), entered with InitDll and left with ExitDll; a module without either
// is refused.
#include "host/module/module_library.h"
#include "host/vst3/vst3_module.h"

std::string Vst3Module::systemFolder() { return sizeof(void*) == 8 ? "x86_64-win" : "x86-win"; }

std::string Vst3Module::binarySuffix() { return ".vst3"; }

bool enterModule(const ModuleLibrary& library, std::string* error) {
    auto entry = reinterpret_cast<vst3::InitDllProc>(library.symbol("InitDll"));
    auto exit = reinterpret_cast<vst3::ExitDllProc>(library.symbol("ExitDll"));
    if (!entry || !exit) {
        if (error) *error = library.path() + " exports no " + (entry ? "ExitDll" : "InitDll");
        return false;
    }
    if (!entry()) {
        if (error) *error = library.path() + " refused InitDll";
        return false;
    }
    return true;
}

void leaveModule(const ModuleLibrary& library) {
    auto exit = reinterpret_cast<vst3::ExitDllProc>(library.symbol("ExitDll"));
    if (exit) exit();
}
