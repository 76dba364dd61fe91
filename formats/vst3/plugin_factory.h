// The module's one factory, serving IPluginFactory, 2 and 3 through one
// table. It lives as long as the module; hosts count references on it as on
// any object, and the host context it was given is let go when the last one
// goes or the module is closed.
#pragma once

#include "abi/vst3.h"

// The factory with one more reference, for GetPluginFactory.
vst3::IPluginFactory* acquireFactory();

// ModuleEntry/InitDll and ModuleExit/ExitDll: they pair up, as a host may
// load the module more than once. Closing releases the host context once the
// last opening is closed; false for a close without an open.
void openModule();
bool closeModule();
