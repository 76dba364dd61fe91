#include "decibel_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "vst_string.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }

const char* skipSpaces(const char* p) {
    while (isSpace(*p)) ++p;
    return p;
}

bool startsWithNoCase(const char* text, const char* word) {
    for (; *word; ++text, ++word) {
        char c = *text;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != *word) return false;
    }
    return true;
}

// A plain decimal number, read digit by digit: the host's locale must not
// decide what a point means.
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
    const double magnitude = whole + fraction;
    *out = negative ? -magnitude : magnitude;
    *cursor = p;
    return true;
}

}  // namespace

bool decibelText(double value, const char* unit, char* out, uint32_t capacity) {
    if (!out || capacity == 0 || std::isnan(value)) return false;
    char number[kVstMaxParamStrLen + 1];
    dB2string(static_cast<float>(value), number, kVstMaxParamStrLen);
    const int written = unit && *unit ? std::snprintf(out, capacity, "%s %s", number, unit)
                                      : std::snprintf(out, capacity, "%s", number);
    return written > 0 && static_cast<uint32_t>(written) < capacity;
}

bool parseDecibelText(const char* text, double* out) {
    if (!text || !out) return false;
    const char* p = skipSpaces(text);
    double linear = 0;
    if (std::strncmp(p, "-oo", 3) == 0) {
        p += 3;
    } else {
        double decibels = 0;
        if (!readDecimal(&p, &decibels)) return false;
        if (decibels > 0) return false;  // above the top of the range
        linear = std::pow(10.0, decibels / 20.0);
    }
    p = skipSpaces(p);
    if (startsWithNoCase(p, "db")) p = skipSpaces(p + 2);
    if (*p) return false;
    *out = linear;
    return true;
}
