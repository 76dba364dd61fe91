// Ambivell's own VST 3 identifiers: hosts store them in sessions and presets,
// so none of them may ever change.
#pragma once

#include <cstdint>

#include "abi/vst3.h"

namespace ambivell_vst3 {

// "AmV3" "Corv" "ambi" "vell"; printed 416D5633436F7276616D626976656C6C on
// every build.
constexpr uint32_t kClassIdWords[4] = {0x416D5633, 0x436F7276, 0x616D6269, 0x76656C6C};
constexpr vst3::Uid kClassId = vst3::makeUid(kClassIdWords[0], kClassIdWords[1], kClassIdWords[2], kClassIdWords[3]);

// The effect's parameters take their own IDs: the first 0, the k-th (from
// 1) k + 2, around the two of our own.
constexpr vst3::ParamID kGainId = 0;
constexpr vst3::ParamID kBypassId = 1;
constexpr vst3::ParamID kProgramId = 2;

constexpr vst3::ParamID effectParameterId(int index) {
    return index == 0 ? kGainId : static_cast<vst3::ParamID>(index) + 2;
}
// The effect's parameter with this ID among count, or -1.
constexpr int effectParameterOf(vst3::ParamID id, int count) {
    const int index = id == kGainId ? 0 : id > kProgramId && id - 2 < 0x7FFFFFFFu ? static_cast<int>(id - 2) : -1;
    return index >= 0 && index < count ? index : -1;
}

constexpr vst3::ProgramListID kFactoryListId = 1;

}  // namespace ambivell_vst3
