// The one rule for what a user types into a host's field for the gain, as
// every format must answer it: the text the display shows for the value read
// (its number; formats add the unit as they show it), or refused.
//
// Decibels as the display shows them, any case of "dB" after them, spaces
// around; "-inf" and "-oo" are silence; a value above the top (0 dB) is held
// to the top; anything else, and no number at all, is refused.
#pragma once

#include <cstdint>
#include <cstring>

struct TypedValueCase {
    const char* typed;
    bool accepted;
    const char* shown;  // the display's text of the value read
};

inline constexpr TypedValueCase kTypedValues[] = {
    // The texts every format is asked about.
    {"-inf", true, "-oo"},
    {"0", true, "0.000000"},
    {"+3", true, "0.000000"},
    {"-6 dB", true, "-6.00000"},
    {" -6 ", true, "-6.00000"},
    {"abc", false, nullptr},
    {"", false, nullptr},
    // Shown texts read back as themselves, the last digit included.
    {"-14.6621", true, "-14.6621"},
    {"-12.0412", true, "-12.0412"},
    {"-12.0412 dB", true, "-12.0412"},
    {"-6.02060", true, "-6.02060"},
    {"-0.00000", true, "-0.00000"},
    {"0.000000 dB", true, "0.000000"},
    {"-oo", true, "-oo"},
    {"-oo dB", true, "-oo"},
    {"-INF", true, "-oo"},
    {"-40", true, "-40.0000"},
    {"-100", true, "-100.000"},
    {"-6dB", true, "-6.00000"},
    {"-6 DB", true, "-6.00000"},
    {"\t-6\t", true, "-6.00000"},
    {".5", true, "0.000000"},
    {"-.5", true, "-0.50000"},
    {"-0", true, "0.000000"},
    {"6", true, "0.000000"},
    {"+3 dB", true, "0.000000"},
    // Not a decibel text.
    {"dB", false, nullptr},
    {"loud", false, nullptr},
    {"-6 dBu", false, nullptr},
    {"-6,02", false, nullptr},
    {"- 6", false, nullptr},
    {"--6", false, nullptr},
    {"-6 -6", false, nullptr},
    {"-6 dB dB", false, nullptr},
    {"1e-3", false, nullptr},
    {"nan", false, nullptr},
    {"inf", false, nullptr},
    {"+inf", false, nullptr},
    {"-oops", false, nullptr},
    {".", false, nullptr},
    {"-", false, nullptr},
};

// Values whose shown text must read back as the same text: a spread over
// the range, the presets, and the floats next to them.
template <typename Visit>
void forRoundTripValues(Visit visit) {
    for (float v : {0.0f, 0.01f, 0.25f, 0.5f, 0.75f, 1.0f, 0.999999f, 1e-5f, 1e-9f, 0.1693f}) visit(v);
    uint32_t bits = 0x3F800000u;  // 1.0f, then downwards through every octave
    for (int k = 0; k < 1500; ++k) {
        float v;
        std::memcpy(&v, &bits, sizeof v);
        visit(v);
        bits -= 0x00012345u;
    }
}
