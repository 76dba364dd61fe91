// Where the art's text comes from: the generator reads font files, the
// editor asks the platform it runs on. Both give the same kind of mask.
#pragma once

#include <string>

#include "resources/art/image.h"

// A line of text as coverage, with where its baseline starts inside it.
struct TextMask {
    Mask mask;
    int originX = 0;   // the pen's start column inside the mask
    int baseline = 0;  // the baseline row inside the mask
    int advance = 0;   // pen travel across the whole line, in pixels
};

// The three styles of Liberation Sans (or its metric twin Arial) the panel
// is lettered in.
enum class Typeface { kRegular, kBold, kBoldItalic };

class Lettering {
public:
    virtual ~Lettering() = default;
    // The UTF-8 line at pixelSize pixels to the em (fractional sizes drawn
    // as such), anti-aliased, with a free border of pad pixels all round.
    virtual TextMask render(const std::string& utf8, Typeface face, double pixelSize, int pad) = 0;
};
