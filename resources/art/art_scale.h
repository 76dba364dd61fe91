// The art's logical pixel grid (the 1x bitmaps') mapped onto a scale.
#pragma once

#include <cmath>

struct ArtScale {
    double factor = 1;
    // Where the picture's first logical pixel lies on the panel, so that a
    // picture drawn for a place on the panel keeps the panel's pixel grid:
    // each logical pixel covers the same physical ones in both.
    double origin = 0;

    // A logical coordinate or length in physical pixels from the picture's
    // first one, unrounded.
    double at(double logical) const { return (origin + logical) * factor - edge(origin); }
    // The same rounded half up, as every scaled length of the editor: at 1
    // each logical pixel is itself.
    int px(double logical) const { return edge(origin + logical) - edge(origin); }

private:
    int edge(double panel) const { return static_cast<int>(std::floor(panel * factor + 0.5)); }
};
