/*
 * Creates the effect and hands out its record, which owns the effect until the close request.
 */
#include "effect_record.h"

#include "audioeffect.h"

// Supplied by the plug-in.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster);

AEffect* createEffectRecord(audioMasterCallback host) {
    AudioEffect* effect = nullptr;
    try {
        effect = createEffectInstance(host);
    } catch (...) {
        return nullptr;
    }
    if (!effect) return nullptr;
    AEffect* record = effect->getAeffect();
    // On a wrong magic number the dispatcher is not used; the object is deleted directly.
    if (record->magic != kEffectMagic) {
        delete effect;
        return nullptr;
    }
    return record;
}

void closeEffectRecord(AEffect* effect) {
    if (effect) dispatchEffect(effect, effClose);
}
