// A host that keeps every request it receives, so that a test can check
// what the plug-in asked for and in which order.
#pragma once

#include <vector>

#include "host/vst2/plugin_instance.h"

class RecordingHost : public PluginHost {
public:
    struct Call {
        bool hadEffect;
        VstInt32 opcode;
        VstInt32 index;
        VstIntPtr value;
        float opt;
    };

    VstIntPtr callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) override;

    std::vector<Call> calls;
    VstIntPtr versionAnswer = 2400;
};
