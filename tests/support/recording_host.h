// A host that keeps every request it receives, so that a test can check
// what the plug-in asked for and in which order.
#pragma once

#include <ostream>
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

    // How many of the calls have that opcode.
    int count(VstInt32 opcode) const;

    std::vector<Call> calls;
    VstIntPtr versionAnswer = 2400;
};

// The host calls an edit produces (begin edit, automation, end edit), in
// order.
struct EditCall {
    VstInt32 opcode;
    VstInt32 index;
    float value;
    bool operator==(const EditCall& o) const { return opcode == o.opcode && index == o.index && value == o.value; }
};

std::ostream& operator<<(std::ostream& out, const EditCall& c);

std::vector<EditCall> editCalls(const RecordingHost& host);
