// Systems where a plug-in has no timer of its own on the host's main thread:
// time comes only from the host (its timer or its run loop).
#include "toolkit/platform.h"

namespace platform {

bool hasOwnTimer() { return false; }

std::unique_ptr<Timer> startTimer(uint32_t /*periodMs*/, std::function<void()> /*tick*/) { return nullptr; }

}  // namespace platform
