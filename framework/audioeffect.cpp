/*
 * Static entry functions recover the C++ object from the record's object pointer and forward each
 * host call to a virtual method. The constructor fills the record with those entries and a pointer
 * to itself, so the record is a member that lives as long as the effect. Calls towards the host go
 * the other way through callHost, which hands over the same record. Requests arrive in dispatcher,
 * which answers 0 to what it does not know and ends the object's life on effClose.
 */
#include "framework/audioeffect.h"

#include <cstring>

#include "framework/aeffeditor.h"

namespace {

// Null for a null record and for one without an object, so each entry needs just one test. The
// cast relies on the constructor having stored an AudioEffect pointer, not a pointer to a derived
// class.
AudioEffect* effectOf(AEffect* e) { return e ? static_cast<AudioEffect*>(e->object) : nullptr; }

VstIntPtr VSTCALLBACK dispatchEffect(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                     float opt) {
    AudioEffect* effect = effectOf(e);
    // Nothing may unwind into the host: a request that runs out of memory
    // (opening the editor, drawing its text) is answered with 0.
    try {
        return effect ? effect->dispatcher(opcode, index, value, ptr, opt) : 0;
    } catch (...) {
        return 0;
    }
}

// The old accumulating entry: hosts that still call it get nothing added.
void VSTCALLBACK processAccumulatingIgnored(AEffect*, float**, float**, VstInt32) {}

// A call without both arrays is dropped, so an override may rely on them; the channel pointers
// inside are passed on as given.
void VSTCALLBACK processReplacingEntry(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames) {
    AudioEffect* effect = effectOf(e);
    if (effect && inputs && outputs) effect->processReplacing(inputs, outputs, sampleFrames);
}

void VSTCALLBACK processDoubleReplacingEntry(AEffect* e, double** inputs, double** outputs, VstInt32 sampleFrames) {
    AudioEffect* effect = effectOf(e);
    if (effect && inputs && outputs) effect->processDoubleReplacing(inputs, outputs, sampleFrames);
}

void VSTCALLBACK setParameterEntry(AEffect* e, VstInt32 index, float value) {
    if (AudioEffect* effect = effectOf(e)) effect->setParameter(index, value);
}

float VSTCALLBACK getParameterEntry(AEffect* e, VstInt32 index) {
    AudioEffect* effect = effectOf(e);
    return effect ? effect->getParameter(index) : 0.0f;
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback master, VstInt32 programs, VstInt32 params)
    : audioMaster(master), numPrograms(programs), numParams(params) {
    // Zeroed before the assignments, so that each field not set below, such as uniqueID, reads as
    // 0 or null.
    std::memset(&cEffect, 0, sizeof cEffect);
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEffect;
    cEffect.process = processAccumulatingIgnored;
    cEffect.setParameter = setParameterEntry;
    cEffect.getParameter = getParameterEntry;
    cEffect.numPrograms = programs;
    cEffect.numParams = params;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.flags = effFlagsCanReplacing;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingEntry;
    // The entry is installed from the start, but effFlagsCanDoubleReplacing stays clear until
    // canDoubleReplacing sets it.
    cEffect.processDoubleReplacing = processDoubleReplacingEntry;
}

AudioEffect::~AudioEffect() {
    // Unregistered first, so the editor's own destructor finds nothing to
    // withdraw.
    AEffEditor* owned = editor;
    editor = nullptr;
    delete owned;
}

void AudioEffect::setFlag(VstInt32 flag, bool state) {
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

// The destructor deletes the editor registered here. Passing null only clears the pointer and the
// flag, so an editor can withdraw while it is being destroyed.
void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    setFlag(effFlagsHasEditor, editor != nullptr);
}

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

// The set comes first: a host that reads the parameter back inside the callback finds the change
// already made.
void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::masterIdle() { callHost(audioMasterIdle); }

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    switch (opcode) {
        case effOpen: open(); return 0;
        // close() runs while the object is whole; then the object, and the record inside it, are
        // gone. The effect must therefore come from new, and an override that forwards this
        // request must not touch a member afterwards.
        case effClose:
            close();
            delete this;
            return 1;
        case effSetProgram:
            // Values beyond 32 bits would wrap into a valid number: ignore them.
            if (value >= 0 && value < numPrograms) setProgram(static_cast<VstInt32>(value));
            return 0;
        case effGetProgram: return getProgram();
        case effSetProgramName:
            if (ptr) setProgramName(static_cast<char*>(ptr));
            return 0;
        // The text requests return 0 even when served: the result is in the buffer. Null is
        // stopped here because the base getters write their terminator without a test.
        case effGetProgramName:
            if (ptr) getProgramName(static_cast<char*>(ptr));
            return 0;
        case effGetParamLabel:
            if (ptr) getParameterLabel(index, static_cast<char*>(ptr));
            return 0;
        case effGetParamDisplay:
            if (ptr) getParameterDisplay(index, static_cast<char*>(ptr));
            return 0;
        case effGetParamName:
            if (ptr) getParameterName(index, static_cast<char*>(ptr));
            return 0;
        case effSetSampleRate: setSampleRate(opt); return 0;
        case effSetBlockSize: setBlockSize(static_cast<VstInt32>(value)); return 0;
        case effMainsChanged:
            if (value)
                resume();
            else
                suspend();
            return 0;
        case effEditGetRect:
            if (editor && ptr) return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
            return 0;
        case effEditOpen: return editor && editor->open(ptr) ? 1 : 0;
        case effEditClose:
            if (editor) editor->close();
            return 0;
        case effEditIdle:
            if (editor) editor->idle();
            return 0;
        case effIdentify: return vstFourCC('N', 'v', 'E', 'f');
        // A non-zero index means a single preset. For effSetChunk, value carries the byte count.
        case effGetChunk: return ptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
        case effSetChunk: return ptr ? setChunk(ptr, static_cast<VstInt32>(value), index != 0) : 0;
        default: return 0;
    }
}
