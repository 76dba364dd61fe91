#include "framework/vst_string.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/typed_text.h"

char* vst_strncpy(char* dst, const char* src, VstInt32 maxLen) {
    if (maxLen < 0) maxLen = 0;
    const size_t limit = static_cast<size_t>(maxLen);
    std::strncpy(dst, src, limit);
    dst[limit] = 0;
    return dst;
}

void dB2string(float value, char* text, VstInt32 maxLen) {
    if (value <= 0) {
        vst_strncpy(text, "-oo", maxLen);
        return;
    }
    // The logarithm in double, each step rounded to single precision.
    const float log = static_cast<float>(std::log10(static_cast<double>(value)));
    const float dB = 20.0f * log;
    float2string(dB, text, maxLen);
}

namespace {

// Exponent form for values whose whole part does not fit the text.
void writeExponentForm(double v, char* text, VstInt32 maxLen) {
    char buffer[64];
    // "d.ddde+XX": sign, one digit, point, "e+XX" take 6 or 7 characters.
    int precision = static_cast<int>(maxLen) - 6 - (v < 0 ? 1 : 0);
    if (precision < 0) precision = 0;
    if (precision > 20) precision = 20;
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, v);
    vst_strncpy(text, buffer, maxLen);
}

}  // namespace

void float2string(float value, char* text, VstInt32 maxLen) {
    if (maxLen < 0) maxLen = 0;
    if (std::isnan(value)) {
        vst_strncpy(text, "nan", maxLen);
        return;
    }
    if (std::isinf(value)) {
        vst_strncpy(text, value < 0 ? "-inf" : "inf", maxLen);
        return;
    }

    // Worked in double: every float and the digits peeled off below are
    // exact there, so the text is the float's true decimal expansion, cut.
    const bool negative = value < 0;
    const double magnitude = std::fabs(static_cast<double>(value));
    const double whole = std::floor(magnitude);

    char digits[64];
    const int wholeLength = std::snprintf(digits, sizeof digits, "%.0f", whole);
    if (wholeLength < 0 || wholeLength + (negative ? 1 : 0) > maxLen) {
        writeExponentForm(static_cast<double>(value), text, maxLen);
        return;
    }

    char buffer[96];
    size_t length = 0;
    if (negative) buffer[length++] = '-';
    std::memcpy(buffer + length, digits, static_cast<size_t>(wholeLength));
    length += static_cast<size_t>(wholeLength);
    buffer[length++] = '.';

    double fraction = magnitude - whole;
    while (length < static_cast<size_t>(maxLen) && length + 1 < sizeof buffer) {
        fraction *= 10.0;
        const double digit = std::floor(fraction);
        fraction -= digit;
        buffer[length++] = static_cast<char>('0' + static_cast<int>(digit));
    }
    buffer[length] = 0;
    vst_strncpy(text, buffer, maxLen);
}

namespace {

// A typed decimal: its value and its digits as typed.
struct TypedDecimal {
    bool negative = false;
    double number = 0;
    const char* whole = nullptr;
    int wholeDigits = 0;
    const char* fraction = nullptr;
    int fractionDigits = 0;
};

// Digit by digit: the host's locale must not decide what a point means.
bool readDecimal(const char** cursor, TypedDecimal* d) {
    const char* p = *cursor;
    if (*p == '-' || *p == '+') d->negative = *p++ == '-';
    d->whole = p;
    double whole = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++d->wholeDigits) whole = whole * 10 + (*p - '0');
    double fraction = 0, scale = 1;
    if (*p == '.') {
        d->fraction = ++p;
        for (; *p >= '0' && *p <= '9'; ++p, ++d->fractionDigits) {
            scale /= 10;
            fraction += (*p - '0') * scale;
        }
    }
    if (d->wholeDigits + d->fractionDigits == 0) return false;
    const double magnitude = whole + fraction;
    d->number = d->negative ? -magnitude : magnitude;
    *cursor = p;
    return true;
}

// The text float2string writes for the typed number, from its own digits
// (the number as a float may already lie on the other side of a cut); false
// when that text would need more digits than the typed ones or no such
// text exists.
bool shownText(const TypedDecimal& d, VstInt32 maxLen, char* out, size_t size) {
    const char* whole = d.whole;
    int wholeDigits = d.wholeDigits;
    while (wholeDigits > 1 && *whole == '0') ++whole, --wholeDigits;
    bool nonZero = false;
    for (int k = 0; k < wholeDigits; ++k) nonZero |= whole[k] != '0';
    for (int k = 0; k < d.fractionDigits; ++k) nonZero |= d.fraction[k] != '0';
    // A minus before nothing but zeros is the display's own text for just
    // below 0 dB when written in full ("-0.00000"); "-0" is 0 dB.
    const int signedRoom = static_cast<int>(maxLen) - 1 - (wholeDigits ? wholeDigits : 1) - 1;
    const bool negative = d.negative && (nonZero || d.fractionDigits == signedRoom);
    const int room = signedRoom + (negative ? 0 : 1);
    if (room < 0 || d.fractionDigits > room || static_cast<size_t>(maxLen) + 1 > size) return false;
    size_t n = 0;
    if (negative) out[n++] = '-';
    if (wholeDigits == 0) out[n++] = '0';
    for (int k = 0; k < wholeDigits; ++k) out[n++] = whole[k];
    out[n++] = '.';
    for (int k = 0; k < room; ++k) out[n++] = k < d.fractionDigits ? d.fraction[k] : '0';
    out[n] = 0;
    return true;
}

bool shows(float value, const char* wanted, VstInt32 maxLen) {
    char text[96];
    dB2string(value, text, maxLen);
    return std::strcmp(text, wanted) == 0;
}

// The float nearest to the typed decibels; when the display can show the
// typed text, the float nearest to that one which it shows so.
float valueOfDecibels(const TypedDecimal& d, VstInt32 maxLen) {
    const double linear = std::pow(10.0, d.number / 20.0);
    const float nearest = static_cast<float>(linear < FLT_MAX ? linear : FLT_MAX);
    char wanted[96];
    if (maxLen <= 0 || maxLen > 64 || !shownText(d, maxLen, wanted, sizeof wanted)) return nearest;
    if (shows(nearest, wanted, maxLen)) return nearest;
    // Each float steps the text by far less than its last digit: the one
    // wanted is a few steps away, or none shows that text.
    constexpr int kSteps = 64;
    float below = nearest, above = nearest;
    for (int k = 0; k < kSteps; ++k) {
        below = std::nextafter(below, 0.0f);
        above = std::nextafter(above, FLT_MAX);
        if (shows(below, wanted, maxLen)) return below;
        if (shows(above, wanted, maxLen)) return above;
    }
    return nearest;
}

}  // namespace

bool readDecibelText(const char* text, float* value, VstInt32 maxLen) {
    if (!text || !value) return false;
    const char* p = skipTypedSpaces(text);
    const char* rest = nullptr;
    float linear = 0;
    if (takeTypedWord(p, "-oo", &rest) || takeTypedWord(p, "-inf", &rest)) {
        p = rest;
    } else {
        TypedDecimal decimal;
        if (!readDecimal(&p, &decimal)) return false;
        linear = valueOfDecibels(decimal, maxLen);
    }
    p = skipTypedSpaces(p);
    if (takeTypedWord(p, "db", &rest)) p = skipTypedSpaces(rest);
    if (*p) return false;
    *value = linear;
    return true;
}
