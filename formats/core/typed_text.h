// Pieces for reading what a user types into a host's parameter field: each
// format's parser decides what it accepts, these only read.
#pragma once

// The text after any spaces and tabs.
const char* skipTypedSpaces(const char* p);

// Case-insensitive prefix match of a lower-case ASCII word; the text after it
// in *rest.
bool takeTypedWord(const char* text, const char* word, const char** rest);

// A plain decimal number ("-6", "+0.5", ".25"), read digit by digit: the
// host's locale must not decide what a point means. On success *cursor moves
// past it.
bool readTypedDecimal(const char** cursor, double* out);
