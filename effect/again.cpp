#include "effect/again.h"

#include <cstdio>
#include <cstring>

#include "ambivell_version.h"
#include "effect/editor_factory.h"
#include "framework/vst_string.h"

namespace {

constexpr VstInt32 kNumPrograms = 8;
constexpr VstInt32 kNumParams = 1;
constexpr const char* kDefaultProgramName = "Tu programa";

struct Preset {
    float value;
    const char* name;
};

constexpr Preset kPresets[] = {
    {0.25f, "Es-tereo"},
    {0.5f, "Abieeerto"},
    {0.75f, "Super-estereo"},
    {1.0f, "Mega-estereo"},
};
constexpr VstInt32 kPresetCount = static_cast<VstInt32>(sizeof kPresets / sizeof kPresets[0]);

// What a fresh effect plays: program 0's value.
constexpr float kGainDefault = kPresets[0].value;
constexpr float kGainMinimum = 0.0f;
constexpr float kGainMaximum = 1.0f;

}  // namespace

AudioEffect* createEffectInstance(audioMasterCallback audioMaster) { return new AGain(audioMaster); }

AGain::AGain(audioMasterCallback master) : AudioEffectX(master, kNumPrograms, kNumParams), gain(0.0f) {
    setNumInputs(2);
    setNumOutputs(2);
    setUniqueID(vstFourCC('A', 'm', 'V', 'l'));
    canProcessReplacing();
    canDoubleReplacing();

    // Allocated before the calls below, since setProgramName and setProgram index the bank.
    programs = std::make_unique<AGainProgram[]>(static_cast<size_t>(numPrograms));
    gain.store(0.0f, std::memory_order_relaxed);

    // Presets: each name goes through setProgramName, which writes the
    // current slot, so the slot is made current first.
    VstInt32 slot = 0;
    // Four presets fill slots 0 to 3; slots 4 to 7 keep what AGainProgram's constructor gave them.
    // Nothing checks slot here, so kPresets must not outgrow kNumPrograms.
    for (const Preset& preset : kPresets) {
        curProgram.store(slot, std::memory_order_relaxed);
        programs[slot].value.store(preset.value, std::memory_order_relaxed);
        char name[kVstMaxProgNameLen];
        vst_strncpy(name, preset.name, kVstMaxProgNameLen - 1);
        setProgramName(name);
        ++slot;
    }

    // The loop leaves slot 3 current. This returns to slot 0 and brings its 0.25 into gain.
    setProgram(0);

    // Last: the editor registers itself (setting the has-editor flag) and
    // reads the parameter that program 0 has just set. Should any step throw,
    // the bank goes with its owner and a half-made editor withdraws itself.
    editor = createEditor(this);
}

AGain::~AGain() = default;

void AGain::setProgram(VstInt32 program) {
    // An index outside the bank leaves program and parameter as they were.
    if (program < 0 || program >= numPrograms) return;
    curProgram.store(program, std::memory_order_relaxed);
    setParameter(0, programs[program].value.load(std::memory_order_relaxed));
}

void AGain::setProgramName(char* name) {
    vst_strncpy(programs[curProgram.load(std::memory_order_relaxed)].name, name, kVstMaxProgNameLen - 1);
}

void AGain::getProgramName(char* name) {
    const VstInt32 current = curProgram.load(std::memory_order_relaxed);
    const char* stored = programs[current].name;
    // The stored text decides, not the slot: an untouched slot 4 reads "Tu programa 5", and so
    // would a slot renamed back to the default.
    if (std::strcmp(stored, kDefaultProgramName) == 0) {
        // "Tu programa" and a slot number of one digit: always fits.
        char numbered[kVstMaxProgNameLen + 16];
        std::snprintf(numbered, sizeof numbered, "%s %d", stored, static_cast<int>(current + 1));
        vst_strncpy(name, numbered, kVstMaxProgNameLen - 1);
    } else
        vst_strncpy(name, stored, kVstMaxProgNameLen - 1);
}

void AGain::setParameter(VstInt32 index, float value) {
    if (index == 0) {
        // An edit changes the current program itself, so leaving it and coming back finds the
        // edited value.
        programs[curProgram.load(std::memory_order_relaxed)].value.store(value, std::memory_order_relaxed);
        gain.store(value, std::memory_order_relaxed);
    }
    // Null while the constructor fills the bank, and afterwards too when createEditor returns
    // none.
    if (editor) editor->setParameter(index, value);
}

float AGain::getParameter(VstInt32 index) { return index == 0 ? gain.load(std::memory_order_relaxed) : 0.0f; }

void AGain::getParameterName(VstInt32 index, char* text) {
    if (index == 0) vst_strncpy(text, "Gain", kVstMaxParamStrLen);
}

void AGain::getParameterLabel(VstInt32 index, char* label) {
    if (index == 0) vst_strncpy(label, "dB", kVstMaxParamStrLen);
}

void AGain::getParameterDisplay(VstInt32 index, char* text) {
    if (index == 0) dB2string(gain.load(std::memory_order_relaxed), text, kVstMaxParamStrLen);
}

bool AGain::getParameterFacts(VstInt32 index, ParameterFacts* facts) {
    if (index != 0) return false;
    facts->minimum = kGainMinimum;
    facts->maximum = kGainMaximum;
    facts->defaultValue = kGainDefault;
    facts->steps = 0;
    facts->flags = kParameterAutomatable;
    return true;
}

// Any value's text, as the display would show it.
bool AGain::getParameterTextOf(VstInt32 index, float value, char* text) {
    if (index != 0) return false;
    dB2string(value, text, kVstMaxParamStrLen);
    return true;
}

// Decibels as the display shows them, held to the range: a user who types
// more than the top gets the top.
bool AGain::readParameterText(VstInt32 index, const char* text, float* value) {
    if (index != 0) return false;
    float linear = 0;
    if (!readDecibelText(text, &linear, kVstMaxParamStrLen)) return false;
    *value = linear > kGainMaximum ? kGainMaximum : linear;
    return true;
}

bool AGain::getProgramFacts(ProgramFacts* facts) {
    if (facts->parameter != 0) return false;
    const AGainProgram& program = programs[facts->program];
    vst_strncpy(facts->name, program.name, kVstMaxProgNameLen - 1);
    facts->value = program.value.load(std::memory_order_relaxed);
    facts->isPreset = facts->program < kPresetCount ? 1 : 0;
    return true;
}

bool AGain::getEffectName(char* name) {
    vst_strncpy(name, "Ambivell", kVstMaxEffectNameLen);
    return true;
}

bool AGain::getVendorString(char* text) {
    vst_strncpy(text, "Corvane Audio DSP", kVstMaxVendorStrLen);
    return true;
}

bool AGain::getProductString(char* text) {
    vst_strncpy(text, "Corvane Ambivell", kVstMaxProductStrLen);
    return true;
}

VstInt32 AGain::getVendorVersion() { return AMBIVELL_VST_VERSION; }

VstPlugCategory AGain::getPlugCategory() { return kPlugCategEffect; }
