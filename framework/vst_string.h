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

// The reverse of dB2string for what a user types: a decimal number of
// decibels ("-6", "+0.5", ".25"; no exponent, a point whatever the locale),
// or "-oo" or "-inf" for 0, with or without a following "dB" (any case) and
// with spaces or tabs around; anything else is refused. A text that
// dB2string can show with maxLen (at most its digits) reads as a value that
// dB2string shows as exactly that text, so a shown text reads back as itself;
// a number with more digits reads as its nearest value. Values above 0 dB
// are read as they are (above 1): the caller holds them to its range.
bool readDecibelText(const char* text, float* value, VstInt32 maxLen);
