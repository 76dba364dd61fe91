#include "formats/vst3/parameter_text.h"

#include <cmath>
#include <cstring>

#include "formats/core/typed_text.h"
#include "framework/vst_string.h"

namespace {

// Only spaces left, or the text is refused.
bool endsHere(const char* p) { return *skipTypedSpaces(p) == 0; }

}  // namespace

void gainText(double value, char out[kParameterTextSize]) {
    static_assert(kParameterTextSize > kVstMaxParamStrLen, "room for the display");
    std::memset(out, 0, kParameterTextSize);
    dB2string(static_cast<float>(std::isnan(value) ? 0.0 : value), out, kVstMaxParamStrLen);
}

bool parseGainText(const char* text, double* out) {
    if (!text || !out) return false;
    const char* p = skipTypedSpaces(text);
    double linear = 0;
    const char* rest = nullptr;
    if (takeTypedWord(p, "-oo", &rest) || takeTypedWord(p, "-inf", &rest)) {
        p = rest;
    } else {
        double decibels = 0;
        if (!readTypedDecimal(&p, &decibels)) return false;
        linear = std::pow(10.0, decibels / 20.0);
        if (!(linear <= 1.0)) linear = 1.0;
    }
    p = skipTypedSpaces(p);
    if (takeTypedWord(p, "db", &rest)) p = rest;
    if (!endsHere(p)) return false;
    *out = linear;
    return true;
}

const char* bypassText(double value) { return value >= 0.5 ? "On" : "Off"; }

bool parseBypassText(const char* text, double* out) {
    if (!text || !out) return false;
    const char* p = skipTypedSpaces(text);
    const char* rest = nullptr;
    if (takeTypedWord(p, "off", &rest) && endsHere(rest)) {
        *out = 0;
        return true;
    }
    if (takeTypedWord(p, "on", &rest) && endsHere(rest)) {
        *out = 1;
        return true;
    }
    return false;
}

int programIndex(double value, int count) {
    if (count < 2 || !(value > 0)) return 0;
    if (value >= 1) return count - 1;
    return static_cast<int>(std::lround(value * (count - 1)));
}

double programValue(int index, int count) {
    if (count < 2 || index <= 0) return 0;
    if (index >= count - 1) return 1;
    return static_cast<double>(index) / (count - 1);
}

bool parseProgramText(const char* text, const char* const* names, int count, double* out) {
    if (!text || !names || !out) return false;
    for (int i = 0; i < count; ++i)
        if (names[i] && std::strcmp(text, names[i]) == 0) {
            *out = programValue(i, count);
            return true;
        }
    return false;
}
