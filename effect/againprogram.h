// One program slot of the bank: a parameter value and a name.
#pragma once

#include <atomic>

#include "abi/vst2.h"

class AGainProgram {
public:
    AGainProgram();
    ~AGainProgram() {}

    AGainProgram(const AGainProgram&) = delete;
    AGainProgram& operator=(const AGainProgram&) = delete;

private:
    friend class AGain;

    // Parameter changes may arrive on the audio and on the UI thread.
    std::atomic<float> value;
    char name[kVstMaxProgNameLen];
};
