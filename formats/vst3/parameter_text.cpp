#include "parameter_text.h"

#include <cmath>
#include <cstring>

#include "vst_string.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }

const char* skipSpaces(const char* p) {
    while (isSpace(*p)) ++p;
    return p;
}

// Case-insensitive prefix match of an ASCII word; the text after it in *rest.
bool takeWord(const char* text, const char* word, const char** rest) {
    for (; *word; ++text, ++word) {
        char c = *text;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != *word) return false;
    }
    *rest = text;
    return true;
}

// A plain decimal number, digit by digit: the host's locale must not decide
// what a point means.
bool readDecimal(const char** cursor, double* out) {
    const char* p = *cursor;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    double whole = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits) whole = whole * 10 + (*p - '0');
    double fraction = 0, scale = 1;
    if (*p == '.') {
        ++p;
        for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
            scale /= 10;
            fraction += (*p - '0') * scale;
        }
    }
    if (digits == 0) return false;
    *out = negative ? -(whole + fraction) : whole + fraction;
    *cursor = p;
    return true;
}

// Only spaces left, or the text is refused.
bool endsHere(const char* p) { return *skipSpaces(p) == 0; }

}  // namespace

void gainText(double value, char out[kParameterTextSize]) {
    static_assert(kParameterTextSize > kVstMaxParamStrLen, "room for the display");
    std::memset(out, 0, kParameterTextSize);
    dB2string(static_cast<float>(std::isnan(value) ? 0.0 : value), out, kVstMaxParamStrLen);
}

bool parseGainText(const char* text, double* out) {
    if (!text || !out) return false;
    const char* p = skipSpaces(text);
    double linear = 0;
    const char* rest = nullptr;
    if (takeWord(p, "-oo", &rest) || takeWord(p, "-inf", &rest)) {
        p = rest;
    } else {
        double decibels = 0;
        if (!readDecimal(&p, &decibels)) return false;
        linear = std::pow(10.0, decibels / 20.0);
        if (!(linear <= 1.0)) linear = 1.0;
    }
    p = skipSpaces(p);
    if (takeWord(p, "db", &rest)) p = rest;
    if (!endsHere(p)) return false;
    *out = linear;
    return true;
}

const char* bypassText(double value) { return value >= 0.5 ? "On" : "Off"; }

bool parseBypassText(const char* text, double* out) {
    if (!text || !out) return false;
    const char* p = skipSpaces(text);
    const char* rest = nullptr;
    if (takeWord(p, "off", &rest) && endsHere(rest)) {
        *out = 0;
        return true;
    }
    if (takeWord(p, "on", &rest) && endsHere(rest)) {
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
