/*
 * Plays the VST 2.4 host for one effect: create builds and opens it, answerEffect passes its
 * requests to the listener stored in the effect's user field, and the destructor closes it.
 */
#include "hosted_effect.h"

#include <cstring>
#include <new>

#include "audioeffect.h"

// Supplied by the plug-in.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster);

namespace {

VstIntPtr VSTCALLBACK answerEffect(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr /*value*/, void* /*ptr*/,
                                   float opt) {
    // The effect may ask before its record knows us (during construction).
    auto* listener = effect ? static_cast<EffectListener*>(effect->user) : nullptr;
    switch (opcode) {
        case audioMasterVersion: return 2400;
        case audioMasterAutomate:
            if (listener) listener->onAutomate(index, opt);
            return 0;
        case audioMasterBeginEdit:
            if (listener) listener->onBeginEdit(index);
            return 1;
        case audioMasterEndEdit:
            if (listener) listener->onEndEdit(index);
            return 1;
        case audioMasterIdle:
            if (listener) listener->onIdleRequest();
            return 0;
        case audioMasterGetSampleRate: return listener ? static_cast<VstIntPtr>(listener->sampleRate()) : 0;
        case audioMasterGetBlockSize: return listener ? listener->blockSize() : 0;
        // Zero tells the effect that a request is not supported.
        default: return 0;
    }
}

}  // namespace

std::unique_ptr<HostedEffect> HostedEffect::create(EffectListener* listener) {
    AudioEffect* made = nullptr;
    try {
        made = createEffectInstance(answerEffect);
    } catch (...) {
        return nullptr;
    }
    if (!made) return nullptr;
    AEffect* effect = made->getAeffect();
    if (!effect || effect->magic != kEffectMagic) return nullptr;
    // Set before effOpen, so requests the effect makes while opening already reach the listener.
    effect->user = listener;
    std::unique_ptr<HostedEffect> hosted(new (std::nothrow) HostedEffect(effect));
    if (!hosted) {
        // No HostedEffect exists to close it in its destructor, so the effect is closed directly.
        effect->dispatcher(effect, effClose, 0, 0, nullptr, 0);
        return nullptr;
    }
    hosted->dispatch(effOpen);
    return hosted;
}

HostedEffect::~HostedEffect() {
    // Cleared before closing, so a request made during effClose finds no listener instead of
    // calling into an adapter that is going away.
    effect_->user = nullptr;
    dispatch(effClose);
}

std::string HostedEffect::text(VstInt32 opcode, VstInt32 index) const {
    char buffer[256];
    // Zeroed first so that an effect which ignores the opcode yields an empty string; the last
    // byte is set again afterwards to end a text that fills the buffer.
    std::memset(buffer, 0, sizeof buffer);
    dispatch(opcode, index, 0, buffer);
    buffer[sizeof buffer - 1] = 0;
    return buffer;
}
