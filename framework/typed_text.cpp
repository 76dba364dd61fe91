/*
 * Both functions stop at the terminator and read nothing beyond it; a failed match leaves *rest
 * untouched.
 */
#include "framework/typed_text.h"

const char* skipTypedSpaces(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

bool takeTypedWord(const char* text, const char* word, const char** rest) {
    for (; *word; ++text, ++word) {
        char c = *text;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != *word) return false;
    }
    *rest = text;
    return true;
}
