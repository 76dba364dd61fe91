// Pieces for reading what a user types into a host's parameter field: each
// parser (the framework's decibels, a format's own texts) decides what it
// accepts, these only read.
#pragma once

// The text after any spaces and tabs.
const char* skipTypedSpaces(const char* p);

// Case-insensitive prefix match of a lower-case ASCII word; the text after it
// in *rest.
bool takeTypedWord(const char* text, const char* word, const char** rest);
