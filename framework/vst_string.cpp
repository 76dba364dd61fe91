#include "framework/vst_string.h"

#include <cmath>
#include <cstdio>
#include <cstring>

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
