// The art's logical pixel grid (the 1x bitmaps') mapped onto a scale.
#pragma once

#include <cmath>

struct ArtScale {
    double factor = 1;

    // A logical coordinate or length in physical pixels, unrounded.
    double at(double logical) const { return logical * factor; }
    // The same rounded half up, as every scaled length of the editor: at 1
    // each logical pixel is itself.
    int px(double logical) const { return static_cast<int>(std::floor(logical * factor + 0.5)); }
};
