// The VST 2.x extensions of the effect base: identity queries, capability
// answers, edit gestures and the editor's key requests.
#pragma once

#include "framework/audioeffect.h"
#include "framework/effect_description_request.h"

class AudioEffectX : public AudioEffect {
public:
    AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);

    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    // Identity.
    virtual bool getEffectName(char* /*name*/) { return false; }
    virtual bool getVendorString(char* /*text*/) { return false; }
    virtual bool getProductString(char* /*text*/) { return false; }
    virtual VstInt32 getVendorVersion() { return 0; }
    virtual VstPlugCategory getPlugCategory() { return kPlugCategUnknown; }
    virtual VstInt32 getVstVersion() { return 2400; }

    // Capabilities and properties: none claimed.
    virtual VstInt32 canDo(char* /*text*/) { return 0; }
    virtual VstInt32 getTailSize() { return 0; }
    virtual bool canParameterBeAutomated(VstInt32 /*index*/) { return true; }
    virtual bool string2parameter(VstInt32 /*index*/, char* /*text*/) { return false; }
    virtual bool getProgramNameIndexed(VstInt32 /*category*/, VstInt32 /*index*/, char* /*text*/) { return false; }
    virtual bool setBypass(bool /*onOff*/) { return false; }
    virtual VstIntPtr vendorSpecific(VstInt32 /*lArg*/, VstIntPtr /*lArg2*/, void* /*ptrArg*/, float /*floatArg*/) {
        return 0;
    }

    // What format adapters read of the effect (effect_description_request.h);
    // false: nothing to say.
    virtual bool getParameterFacts(VstInt32 /*index*/, ParameterFacts* /*facts*/) { return false; }
    // text holds kParameterTextLength bytes.
    virtual bool getParameterTextOf(VstInt32 /*index*/, float /*value*/, char* /*text*/) { return false; }
    virtual bool readParameterText(VstInt32 /*index*/, const char* /*text*/, float* /*value*/) { return false; }
    virtual bool getProgramFacts(ProgramFacts* /*facts*/) { return false; }

    // A user edit of one parameter, reported to the host as begin and end.
    virtual bool beginEdit(VstInt32 index);
    virtual bool endEdit(VstInt32 index);
    // Asks the host to give the editor's window this size; true when it did.
    virtual bool sizeWindow(VstInt32 width, VstInt32 height);

private:
    // One request of effect_description_request.h; false: unanswered.
    bool describe(VstIntPtr query, void* ptr);
};
