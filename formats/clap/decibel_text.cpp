/*
 * Turns a linear level into decibel text and typed decibels back into a level. The parser walks
 * one pointer past spaces, number and unit, and refuses whatever it cannot use up.
 */
#include "formats/clap/decibel_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "formats/core/typed_text.h"
#include "framework/vst_string.h"

bool decibelText(double value, const char* unit, char* out, uint32_t capacity) {
    if (!out || capacity == 0 || std::isnan(value)) return false;
    char number[kVstMaxParamStrLen + 1];
    dB2string(static_cast<float>(value), number, kVstMaxParamStrLen);
    const int written = unit && *unit ? std::snprintf(out, capacity, "%s %s", number, unit)
                                      : std::snprintf(out, capacity, "%s", number);
    // snprintf returns the length it needed, so text cut short by capacity counts as a failure.
    return written > 0 && static_cast<uint32_t>(written) < capacity;
}

bool parseDecibelText(const char* text, double* out) {
    if (!text || !out) return false;
    const char* p = skipTypedSpaces(text);
    double linear = 0;
    if (std::strncmp(p, "-oo", 3) == 0) {
        p += 3;
    } else {
        double decibels = 0;
        if (!readTypedDecimal(&p, &decibels)) return false;
        if (decibels > 0) return false;  // above the top of the range
        // For "-6" this is 10 to the power -0.3, about 0.501.
        linear = std::pow(10.0, decibels / 20.0);
    }
    p = skipTypedSpaces(p);
    const char* rest = nullptr;
    if (takeTypedWord(p, "db", &rest)) p = skipTypedSpaces(rest);
    // Anything left after the optional unit refuses the text and leaves *out untouched.
    if (*p) return false;
    *out = linear;
    return true;
}
