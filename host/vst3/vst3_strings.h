// The plug-in's UTF-16 texts (String128 and the like) to UTF-8 and back,
// and its IDs as text.
#pragma once

#include <cstddef>
#include <string>

#include "abi/vst3.h"

// Up to the terminator or `capacity` code units, whichever comes first;
// unpaired surrogates become U+FFFD.
std::string utf8FromUtf16(const vst3::char16* text, size_t capacity);

template <size_t N>
std::string utf8FromUtf16(const vst3::char16 (&text)[N]) {
    return utf8FromUtf16(text, N);
}

// Terminated; invalid UTF-8 bytes become U+FFFD.
std::u16string utf16FromUtf8(const std::string& text);

// A class or interface ID as hosts print it: 32 hex digits of its four
// numbers.
std::string uidText(const uint8_t* bytes);
