// The plug-in as every format shows it, read once from the effect through
// its record (hosted_effect.h): its identity, each parameter and each
// program. Adapters and the Turtle generator iterate over this; none of
// them names a parameter, a unit, a default or a number of programs.
#pragma once

#include <string>
#include <vector>

#include "abi/vst2.h"

struct ParameterDescription {
    int index = 0;  // the effect's parameter index
    std::string name;
    std::string unit;  // "" for none
    float minimum = 0;
    float maximum = 1;
    float defaultValue = 0;
    int steps = 0;  // 0 continuous
    bool automatable = true;
};

struct ProgramDescription {
    int index = 0;     // the effect's program number
    std::string name;  // as the bank keeps it
    bool preset = false;
    std::vector<float> values;  // one per parameter, in parameter order
};

struct EffectDescription {
    std::string name;
    std::string vendor;
    std::string product;
    int vendorVersion = 0;
    VstInt32 uniqueId = 0;
    int inputs = 0;
    int outputs = 0;
    std::vector<ParameterDescription> parameters;
    std::vector<ProgramDescription> programs;

    // The programs the effect ships ready-made, in program order.
    std::vector<ProgramDescription> presets() const {
        std::vector<ProgramDescription> out;
        for (const ProgramDescription& program : programs)
            if (program.preset) out.push_back(program);
        return out;
    }
};
