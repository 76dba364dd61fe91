// The effect as a VST 2.4 host holds it: created through
// createEffectInstance with a callback of ours, then reached only through its
// interface record and dispatcher. The effect's requests to its host (edits
// from its editor, idle during a drag) go to a listener.
#pragma once

#include <memory>
#include <string>

#include "aeffect.h"

class EffectListener {
public:
    virtual ~EffectListener() = default;
    // From the editor, on the main thread.
    virtual void onBeginEdit(VstInt32 index) = 0;
    virtual void onAutomate(VstInt32 index, float value) = 0;
    virtual void onEndEdit(VstInt32 index) = 0;
    // The editor runs a drag as a loop of its own and asks for idle time.
    virtual void onIdleRequest() = 0;
    virtual float sampleRate() const = 0;
    virtual VstInt32 blockSize() const = 0;
};

class HostedEffect {
public:
    // Null when no effect could be made. A null listener hears nothing.
    static std::unique_ptr<HostedEffect> create(EffectListener* listener);
    // The close request, which also destroys the effect.
    ~HostedEffect();

    HostedEffect(const HostedEffect&) = delete;
    HostedEffect& operator=(const HostedEffect&) = delete;

    AEffect* record() const { return effect_; }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0) const {
        return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
    }
    void setParameter(float value) const { effect_->setParameter(effect_, 0, value); }
    float getParameter() const { return effect_->getParameter(effect_, 0); }
    void process(float** inputs, float** outputs, VstInt32 frames) const {
        effect_->processReplacing(effect_, inputs, outputs, frames);
    }

    // Texts through the dispatcher, in buffers larger than any limit.
    std::string text(VstInt32 opcode, VstInt32 index = 0) const;
    int program() const { return static_cast<int>(dispatch(effGetProgram)); }
    int programCount() const { return effect_->numPrograms; }

private:
    explicit HostedEffect(AEffect* effect) : effect_(effect) {}
    AEffect* effect_;
};
