// The plug-in library's own module (on Windows the HMODULE that DllMain
// receives), where its resources are found. Null elsewhere.
#pragma once

void* pluginModuleHandle();
