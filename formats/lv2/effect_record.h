// The effect as a format adapter holds it: created with createEffectInstance
// and a host callback of the adapter's own, then reached only through its
// interface record and dispatcher, as a VST 2.4 host reaches it.
#pragma once

#include "aeffect.h"

// The new effect's record, or null when none could be made. Nothing unwinds
// out of here.
AEffect* createEffectRecord(audioMasterCallback host);

// Sends the close request, which destroys the effect.
void closeEffectRecord(AEffect* effect);

inline VstIntPtr dispatchEffect(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                                void* ptr = nullptr, float opt = 0.0f) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}
