// Texts between our UTF-8 and the fields hosts read: byte fields cut at a
// character boundary, UTF-16 fields (String128 and the like) converted.
// Every output is zero-terminated within its capacity.
#pragma once

#include <cstddef>

#include "abi/vst3.h"

// Copies as much of text as fits in capacity - 1 bytes without splitting a
// character.
void copyCut(char* out, size_t capacity, const char* text);

// UTF-8 to UTF-16, cut at a whole character; capacity in code units.
void toUtf16(vst3::char16* out, size_t capacity, const char* text);

// UTF-16 (zero-terminated, at most limit units read) to UTF-8 in out; false
// for a lone surrogate or when it does not fit in capacity - 1 bytes.
bool fromUtf16(const vst3::char16* text, size_t limit, char* out, size_t capacity);
