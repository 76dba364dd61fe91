// How a format adapter reads what the VST 2.4 requests do not carry about
// the effect: each parameter's range, default, steps and flags, the text of
// any value (not only the current one), a typed text read as a value, and
// every program's name and values with whether it is a preset, read
// straight from the bank without selecting anything.
//
//     ParameterFacts facts{};
//     facts.index = 0;
//     effect->dispatcher(effect, effVendorSpecific, kEffectDescriptionRequest,
//                        kDescribeParameter, &facts, 0.0f);
//
// answers 1 when the effect filled in the record and 0 when it has nothing
// to say (an index it does not have, or an effect that does not know the
// request). No VST 2.4 host sends it; the requests hosts do send keep their
// own answers (effString2Parameter and effGetProgramNameIndexed still say 0).
#pragma once

#include "abi/vst2.h"

constexpr VstInt32 kEffectDescriptionRequest = vstFourCC('A', 'm', 'D', 's');

enum EffectDescriptionQuery : VstIntPtr {
    kDescribeParameter = 1,  // ptr: ParameterFacts
    kParameterTextOf = 2,    // ptr: ParameterText; value in, text out
    kParameterTextRead = 3,  // ptr: ParameterText; text in, value out
    kDescribeProgram = 4,    // ptr: ProgramFacts
};

enum ParameterFlag : VstInt32 {
    kParameterAutomatable = 1,
};

struct ParameterFacts {
    VstInt32 index;
    float minimum;
    float maximum;
    float defaultValue;
    VstInt32 steps;  // 0 continuous, n: n + 1 values from minimum to maximum
    VstInt32 flags;  // ParameterFlag bits
};

// Room for any text of a value or typed by a user.
constexpr VstInt32 kParameterTextLength = 64;

struct ParameterText {
    VstInt32 index;
    float value;
    char text[kParameterTextLength];  // always terminated
};

struct ProgramFacts {
    VstInt32 program;
    VstInt32 parameter;             // whose value in this program
    char name[kVstMaxProgNameLen];  // as the bank keeps it, terminated
    float value;
    VstInt32 isPreset;  // 1 for a program the effect ships ready-made
};
