// Text helpers for answers to the host: the limited copy and the number texts
// shown in hosts' parameter displays.
#pragma once

#include "abi/vst2.h"

// Copies at most maxLen characters of src, fills the rest with zero bytes and
// always writes a zero at dst[maxLen]: exactly maxLen + 1 bytes are written.
char* vst_strncpy(char* dst, const char* src, VstInt32 maxLen);

// Decibel text of a linear value: "-oo" for 0 or less, else 20 log10(value)
// through float2string. Writes maxLen + 1 bytes.
void dB2string(float value, char* text, VstInt32 maxLen);

// A minus sign, the whole part, a point and as many fraction digits as fill
// maxLen characters, cut and never rounded. Values that cannot be written that
// way (infinities, NaN, whole parts longer than the text) get "inf", "-inf",
// "nan" or an exponent form. Writes maxLen + 1 bytes.
void float2string(float value, char* text, VstInt32 maxLen);
