// Elsewhere the library has no module handle: its resources are found by
// other means.
#include "framework/platform/module_handle.h"

void* pluginModuleHandle() { return nullptr; }
