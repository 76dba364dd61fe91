// One line of text put together from its glyphs' coverage: the part of
// TextRenderer::coverLine that every system's text shares.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/platform.h"

namespace platform {

// A glyph's coverage, rows top-down, placed on the line: its pen position
// and its ink's offset from it (top: rows above the baseline).
struct PlacedGlyph {
    std::vector<uint8_t> cover;
    int width, rows, left, top, pen;
};

// The ink of every glyph in one mask as large as the ink and the pen's
// travel (`advance`), overlaps taking the larger coverage.
void gatherLine(const std::vector<PlacedGlyph>& glyphs, int advance, LineCoverage* line);

}  // namespace platform
