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

constexpr vst3::ParamID kGainId = 0;
constexpr vst3::ParamID kBypassId = 1;
constexpr vst3::ParamID kProgramId = 2;

constexpr vst3::ProgramListID kFactoryListId = 1;
constexpr int32_t kProgramCount = 4;

}  // namespace ambivell_vst3
