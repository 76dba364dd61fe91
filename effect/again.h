// The stereo-width effect: keeps the mid of a stereo signal and raises its
// side by parameter 0; eight programs, four of them presets.
#pragma once

#include <atomic>
#include <memory>

#include "effect/againprogram.h"
#include "framework/audioeffectx.h"

class AGain : public AudioEffectX {
public:
    explicit AGain(audioMasterCallback master);
    ~AGain() override;

    // Processing.
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) override;

    // Programs and the parameter.
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;

    // What format adapters read beyond the VST 2.4 requests.
    bool getParameterFacts(VstInt32 index, ParameterFacts* facts) override;
    bool getParameterTextOf(VstInt32 index, float value, char* text) override;
    bool readParameterText(VstInt32 index, const char* text, float* value) override;
    bool getProgramFacts(ProgramFacts* facts) override;

    // Identity.
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;
    VstPlugCategory getPlugCategory() override;

private:
    std::unique_ptr<AGainProgram[]> programs;
    // Written by parameter changes on any thread, read by processing on the
    // audio thread: a lock-free 32-bit atomic, always accessed relaxed.
    std::atomic<float> gain;
    static_assert(std::atomic<float>::is_always_lock_free, "the parameter must be lock-free");
};
