// Systems where a plug-in has no timer of its own on the host's main thread.
#include "editor_timer.h"

bool EditorTimer::ownTimerAvailable() { return false; }
uintptr_t EditorTimer::startOwnTimer(uint32_t /*periodMs*/) { return 0; }
void EditorTimer::stopOwnTimer(uintptr_t /*id*/) {}
