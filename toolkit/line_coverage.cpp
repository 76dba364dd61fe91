/*
 * Goes over the glyphs twice: first to find the box that holds all the ink and the pen's travel,
 * then to merge each glyph's coverage into it.
 */
#include "toolkit/line_coverage.h"

#include <algorithm>

namespace platform {

void gatherLine(const std::vector<PlacedGlyph>& glyphs, int advance, LineCoverage* line) {
    // The box of the ink and the pen's travel, y downwards from the baseline.
    int minX = 0, maxX = advance, minY = 0, maxY = 0;
    bool inked = false;
    for (const PlacedGlyph& g : glyphs) {
        if (g.width == 0 || g.rows == 0) continue;
        minX = std::min(minX, g.pen + g.left);
        maxX = std::max(maxX, g.pen + g.left + g.width);
        // The first inked glyph sets the vertical range outright; starting from 0 would stretch
        // the box to the baseline even when no ink touches it.
        minY = inked ? std::min(minY, -g.top) : -g.top;
        maxY = inked ? std::max(maxY, g.rows - g.top) : g.rows - g.top;
        inked = true;
    }
    line->width = maxX - minX;
    line->height = maxY - minY;
    line->originX = -minX;
    // Ink from 9 rows above the baseline to 2 below has minY -9 and maxY 2, so height 11 and
    // baseline 9.
    line->baseline = -minY;
    line->advance = advance;
    line->cover.assign(static_cast<size_t>(line->width) * static_cast<size_t>(line->height), 0);
    for (const PlacedGlyph& g : glyphs)
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.width; ++c) {
                uint8_t& to = line->cover[static_cast<size_t>(line->baseline - g.top + r) * line->width +
                                          static_cast<size_t>(line->originX + g.pen + g.left + c)];
                to = std::max(to, g.cover[static_cast<size_t>(r * g.width + c)]);
            }
}

}  // namespace platform
