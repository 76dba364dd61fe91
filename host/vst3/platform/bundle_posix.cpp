// VST 3 modules on Linux: Contents/<machine>-linux/<name>.so, entered with
// ModuleEntry(the library's handle) and left with ModuleExit. Like Ardour's
// scanner, a module without either is refused.
#include <sys/utsname.h>

#include "host/module/module_library.h"
#include "host/vst3/vst3_module.h"

std::string Vst3Module::systemFolder() {
    utsname names{};
    const std::string machine = uname(&names) == 0 ? names.machine : "x86_64";
    return machine + "-linux";
}

std::string Vst3Module::binarySuffix() { return ".so"; }

bool enterModule(const ModuleLibrary& library, std::string* error) {
    auto entry = reinterpret_cast<vst3::ModuleEntryProc>(library.symbol("ModuleEntry"));
    auto exit = reinterpret_cast<vst3::ModuleExitProc>(library.symbol("ModuleExit"));
    if (!entry || !exit) {
        if (error) *error = library.path() + " exports no " + (entry ? "ModuleExit" : "ModuleEntry");
        return false;
    }
    if (!entry(library.nativeHandle())) {
        if (error) *error = library.path() + " refused ModuleEntry";
        return false;
    }
    return true;
}

void leaveModule(const ModuleLibrary& library) {
    auto exit = reinterpret_cast<vst3::ModuleExitProc>(library.symbol("ModuleExit"));
    if (exit) exit();
}
