/*
 * Starts each program slot at value 0.25 with a default name.
 */
#include "effect/againprogram.h"

#include "framework/vst_string.h"

AGainProgram::AGainProgram() : value(0.25f) { vst_strncpy(name, "Tu programa", kVstMaxProgNameLen - 1); }
