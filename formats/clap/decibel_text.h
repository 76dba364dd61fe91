// The parameter's texts in a host's own fields: the decibel text the VST 2.4
// display shows, with its unit, and the reverse for what a user types.
#pragma once

#include <cstdint>

// "-12.0412 dB" for 0.25, "-oo dB" for 0; false for NaN or no room.
bool decibelText(double value, const char* unit, char* out, uint32_t capacity);

// Accepts a decibel number ("-6", "-6.02", "0", with or without a following
// "dB") or "-oo", spaces around; refuses anything else and anything above
// 0 dB. The linear value in *out.
bool parseDecibelText(const char* text, double* out);
