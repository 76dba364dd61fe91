// The library's entry: the host calls it once per effect instance.
#include <new>

#include "framework/audioeffect.h"

// Supplied by the plug-in.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster);

#if defined(_WIN32)
#define VST_EXPORT
#else
#define VST_EXPORT __attribute__((visibility("default")))
#endif

extern "C" VST_EXPORT AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster) {
    if (!audioMaster) return nullptr;
    // A host that answers 0 speaks the interface from before 2.0.
    if (!audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0)) return nullptr;
    AudioEffect* effect = nullptr;
    try {
        effect = createEffectInstance(audioMaster);
    } catch (...) {
        // Nothing may unwind into the host; no effect is the answer.
        return nullptr;
    }
    return effect ? effect->getAeffect() : nullptr;
}

#if !defined(_WIN32)
// The same function under the old export name. (Windows builds name it in the
// module-definition file.) The alias cannot be spelled as a C++ "main".
extern "C" VST_EXPORT AEffect* vstMainAlias(audioMasterCallback audioMaster) __asm__("main")
    __attribute__((alias("VSTPluginMain")));
#endif
