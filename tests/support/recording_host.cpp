/*
 * Logs each plug-in request in arrival order and lets tests count or filter the log.
 */
#include "tests/support/recording_host.h"

VstIntPtr RecordingHost::callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void*, float opt) {
    // Only the presence of the effect is kept, and the pointer argument is dropped. Every opcode
    // but the version query is answered with 0.
    calls.push_back(Call{effect != nullptr, opcode, index, value, opt});
    return opcode == audioMasterVersion ? versionAnswer : 0;
}

int RecordingHost::count(VstInt32 opcode) const {
    int n = 0;
    for (const Call& call : calls) n += call.opcode == opcode;
    return n;
}

std::ostream& operator<<(std::ostream& out, const EditCall& c) {
    return out << "{" << c.opcode << " " << c.index << " " << c.value << "}";
}

// Other requests are left out, and opt becomes the value.
std::vector<EditCall> editCalls(const RecordingHost& host) {
    std::vector<EditCall> calls;
    for (const RecordingHost::Call& c : host.calls)
        if (c.opcode == audioMasterAutomate || c.opcode == audioMasterBeginEdit || c.opcode == audioMasterEndEdit)
            calls.push_back({c.opcode, c.index, c.opt});
    return calls;
}
