// The texts hosts show for our parameters and read back from what a user
// types. Gain reads as the VST 2.4 display does ("-12.0412" for 0.25, "-oo"
// for 0; hosts add the unit); Bypass is "Off"/"On"; Program is its name.
#pragma once

#include <cstddef>

// Room for any of the texts below.
constexpr size_t kParameterTextSize = 64;

void gainText(double value, char out[kParameterTextSize]);
// A decibel number with or without "dB" ("-6", "-6.02 dB"), or "-oo"/"-inf",
// spaces around; the linear value held to 0..1. False for anything else.
bool parseGainText(const char* text, double* out);

const char* bypassText(double value);
bool parseBypassText(const char* text, double* out);

// Programs: their names, count of them (at least 2); a value k/(count-1).
int programIndex(double value, int count);
double programValue(int index, int count);
// The normalized value of the program named text, exactly as named.
bool parseProgramText(const char* text, const char* const* names, int count, double* out);
