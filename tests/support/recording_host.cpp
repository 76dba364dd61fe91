#include "tests/support/recording_host.h"

VstIntPtr RecordingHost::callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void*, float opt) {
    calls.push_back(Call{effect != nullptr, opcode, index, value, opt});
    return opcode == audioMasterVersion ? versionAnswer : 0;
}
