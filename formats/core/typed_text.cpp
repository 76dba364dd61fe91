/*
 * Small reading steps over a NUL-terminated text, which a parser can chain by starting each where
 * the last one stopped; a step that fails leaves the caller's pointer and value untouched.
 */
#include "formats/core/typed_text.h"

const char* skipTypedSpaces(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

bool takeTypedWord(const char* text, const char* word, const char** rest) {
    for (; *word; ++text, ++word) {
        char c = *text;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // A text shorter than the word ends here too, as its NUL differs from the word's letter,
        // so nothing past the end is read.
        if (c != *word) return false;
    }
    *rest = text;
    return true;
}

bool readTypedDecimal(const char** cursor, double* out) {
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
            // For ".25" this adds 2 * 0.1, then 5 * 0.01.
            scale /= 10;
            fraction += (*p - '0') * scale;
        }
    }
    // Digits on either side of the point count, so "5." and ".5" pass, while a lone sign or point
    // is refused.
    if (digits == 0) return false;
    const double magnitude = whole + fraction;
    *out = negative ? -magnitude : magnitude;
    *cursor = p;
    return true;
}
