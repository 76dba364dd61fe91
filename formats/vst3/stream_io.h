// Whole reads and writes over a host's stream, which may move fewer bytes
// per call than asked (and say so with success and 0 bytes at the end). The
// stream is used from where it stands: our bytes need not begin at 0.
#pragma once

#include <cstdint>

#include "abi/vst3.h"

// True when all n bytes came; false when the stream ended or failed first.
bool readWhole(vst3::IBStream* stream, void* buffer, int32_t n);
bool writeWhole(vst3::IBStream* stream, const void* buffer, int32_t n);
