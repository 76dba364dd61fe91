// The read-out's text: a value from 0 to 1 as a whole percentage, "25%".
#pragma once

// Writes at most 13 bytes, terminator included.
void percentToString(float value, char* string);
