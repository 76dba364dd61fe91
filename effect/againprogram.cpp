#include "againprogram.h"

#include "vststring.h"

AGainProgram::AGainProgram() : value(0.25f) { vst_strncpy(name, "Tu programa", kVstMaxProgNameLen - 1); }
