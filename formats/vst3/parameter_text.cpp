/*
 * Turns Bypass and Program values into text or program numbers and back.
 */
#include "formats/vst3/parameter_text.h"

#include <cmath>

#include "framework/typed_text.h"

namespace {

// Only spaces left, or the text is refused.
bool endsHere(const char* p) { return *skipTypedSpaces(p) == 0; }

}  // namespace

const char* bypassText(double value) { return value >= 0.5 ? "On" : "Off"; }

bool parseBypassText(const char* text, double* out) {
    if (!text || !out) return false;
    const char* p = skipTypedSpaces(text);
    const char* rest = nullptr;
    // The end check makes "off" with trailing spaces pass but "off 1" fail.
    if (takeTypedWord(p, "off", &rest) && endsHere(rest)) {
        *out = 0;
        return true;
    }
    if (takeTypedWord(p, "on", &rest) && endsHere(rest)) {
        *out = 1;
        return true;
    }
    return false;
}

int programIndex(double value, int count) {
    // Written as a negated test so that NaN also gives 0.
    if (count < 2 || !(value > 0)) return 0;
    if (value >= 1) return count - 1;
    // With 5 programs, 0.6 gives 2.4 and so program 2, whose own value is 0.5.
    return static_cast<int>(std::lround(value * (count - 1)));
}

double programValue(int index, int count) {
    if (count < 2 || index <= 0) return 0;
    if (index >= count - 1) return 1;
    return static_cast<double>(index) / (count - 1);
}
