// The texts of the parameters that are ours rather than the effect's (whose
// texts the effect gives): Bypass is "Off"/"On"; Program is its name.
#pragma once

#include <cstddef>

// Room for any of the texts below.
constexpr size_t kParameterTextSize = 64;

const char* bypassText(double value);
bool parseBypassText(const char* text, double* out);

// Programs: their names, count of them (at least 2); a value k/(count-1).
int programIndex(double value, int count);
double programValue(int index, int count);
