/*
 * Turns UTF-8 lines into coverage masks through FreeType. FontFiles opens a Font for each typeface
 * and size on first use and keeps it. Font::render then works in two passes: it lays the glyphs
 * along a pen and copies their bitmaps, since loading the next glyph overwrites the face's single
 * slot, and then measures their joint extent and merges them into one mask.
 */
#include "resources/generator/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <vector>

// The face goes before the library that owns it. The null checks cover a Font constructor that
// threw halfway.
struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// Code points of a UTF-8 string; malformed bytes become U+FFFD.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        const bool truncated = extra > 0 && i + static_cast<size_t>(extra) >= s.size();
        // Only the lead byte is replaced and skipped; the bytes after it are decoded afresh.
        if (extra < 0 || truncated) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: for C3 A9, 0xC3 & 0x1f is 3, and 3 << 6 | 0x29
        // gives U+00E9.
        char32_t cp = extra == 0 ? lead : static_cast<char32_t>(lead & (0x3f >> extra));
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3fu);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

struct PlacedGlyph {
    std::vector<uint8_t> cover;
    int width, rows, left, top;  // top: rows above the baseline
};

}  // namespace

Font::Font(const std::string& path, double pixelSize, int widthPercent, int trackingPixels)
    : face_(std::make_unique<Face>()), tracking_(trackingPixels) {
    if (FT_Init_FreeType(&face_->library) != 0) throw std::runtime_error("FreeType cannot start");
    if (FT_New_Face(face_->library, path.c_str(), 0, &face_->face) != 0)
        throw std::runtime_error("cannot open font " + path);
    // In 1/64 units; at 72 dpi a point is a pixel, so 9.5 pixels become 608, and 80 percent of
    // that 486.
    const FT_F26Dot6 height = std::lround(pixelSize * 64), width = height * widthPercent / 100;
    if (FT_Set_Char_Size(face_->face, width, height, 72, 72) != 0) throw std::runtime_error("cannot size font " + path);
}

// Defined here because deleting face_ needs the complete Face.
Font::~Font() = default;

TextMask Font::render(const std::string& utf8, int pad) const {
    FT_Face face = face_->face;
    std::vector<PlacedGlyph> glyphs;
    std::vector<int> penAt;
    long pen = 0;  // 26.6 fixed point
    FT_UInt previous = 0;
    const bool kerning = FT_HAS_KERNING(face);
    for (char32_t cp : decodeUtf8(utf8)) {
        const FT_UInt index = FT_Get_Char_Index(face, cp);
        if (index == 0) throw std::runtime_error("font lacks a character of: " + utf8);
        if (kerning && previous != 0) {
            FT_Vector k;
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &k) == 0) pen += k.x;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
            throw std::runtime_error("cannot render: " + utf8);
        const FT_Bitmap& bm = face->glyph->bitmap;
        PlacedGlyph g{{},
                      static_cast<int>(bm.width),
                      static_cast<int>(bm.rows),
                      face->glyph->bitmap_left,
                      face->glyph->bitmap_top};
        // Copied without the gaps that pitch may leave between rows, so that the merge below can
        // index by width.
        for (unsigned r = 0; r < bm.rows; ++r)
            for (unsigned c = 0; c < bm.width; ++c) g.cover.push_back(bm.buffer[static_cast<long>(r) * bm.pitch + c]);
        glyphs.push_back(std::move(g));
        // Only the drawing position is rounded; pen keeps its fraction, so errors do not add up. A
        // pen of 100 (1.56 pixels) draws at 2.
        penAt.push_back(static_cast<int>((pen + 32) >> 6));
        pen += face->glyph->advance.x + tracking_ * 64;
        previous = index;
    }
    // Tracking follows each glyph, so the last one's is taken off again.
    const int advance = static_cast<int>((pen - (glyphs.empty() ? 0 : tracking_ * 64) + 32) >> 6);

    int minX = 0, maxX = advance, minY = INT_MAX, maxY = INT_MIN;  // y downwards from the baseline
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const PlacedGlyph& g = glyphs[i];
        if (g.width == 0 || g.rows == 0) continue;
        minX = std::min(minX, penAt[i] + g.left);
        maxX = std::max(maxX, penAt[i] + g.left + g.width);
        minY = std::min(minY, -g.top);
        maxY = std::max(maxY, -g.top + g.rows);
    }
    // Without ink, as for an empty line or spaces, the height is just the padding.
    if (minY > maxY) minY = maxY = 0;

    // Ink reaching 2 pixels left of the pen's start with a pad of 3 puts originX at 5.
    TextMask out{Mask(maxX - minX + 2 * pad, maxY - minY + 2 * pad), pad - minX, pad - minY, advance};
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const PlacedGlyph& g = glyphs[i];
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.width; ++c)
                out.mask.maxWith(out.originX + penAt[i] + g.left + c, out.baseline - g.top + r,
                                 g.cover[static_cast<size_t>(r * g.width + c)]);
    }
    return out;
}

TextMask FontFiles::render(const std::string& utf8, Typeface face, double pixelSize, int pad) {
    // A new key starts as null and stays so if opening throws, so the next call tries again.
    std::unique_ptr<Font>& font = fonts_[{face, pixelSize}];
    if (!font) {
        const char* style = face == Typeface::kRegular ? "Regular" : face == Typeface::kBold ? "Bold" : "BoldItalic";
        font = std::make_unique<Font>(dir_ + "/LiberationSans-" + style + ".ttf", pixelSize);
    }
    return font->render(utf8, pad);
}
