/*
 * Draws a line of text into a one-byte-per-pixel picture. Fontconfig first turns the family into a
 * font file, which FreeType then opens at the wanted pixel height. The text is walked twice: once
 * to add up the advances, so that the starting pen position is known, and once to render the
 * glyphs and copy their set bits. Positions are kept in 26.6 fixed point, 64 units to a pixel,
 * until they are rounded to the pixel grid.
 */
#include "tests/support/reference_text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// A configuration of its own, freed again, so nothing stays behind.
std::string fontFileFor(const char* family) {
    std::string file;
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (config && pattern) {
        FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        // Both substitutions have to come before the match: they fill in the configured aliases
        // and the defaults that FcFontMatch compares fonts by.
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* path = nullptr;
            // The path belongs to match, so it is copied into file before match is destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
            FcPatternDestroy(match);
        }
    }
    if (pattern) FcPatternDestroy(pattern);
    if (config) FcConfigDestroy(config);
    return file;
}

// 26.6 fixed point to whole pixels, halves rounded up.
long pixels(long fixed) { return (fixed + 32) >> 6; }

}  // namespace

TextPicture centredText(const std::string& text, const char* family, int pixelHeight, int width, int height,
                        std::string* error) {
    TextPicture picture;
    picture.width = width;
    picture.height = height;
    picture.ink.assign(static_cast<size_t>(width * height), 0);

    const std::string file = fontFileFor(family);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (file.empty() || FT_Init_FreeType(&library) != 0 || FT_New_Face(library, file.c_str(), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) {
        *error = "no usable font for " + std::string(family) + " (" + file + ")";
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
        return picture;
    }

    // ASCII text only: the read-out shows digits and a percent sign.
    long advance = 0;
    // Loaded with the same mono target as the drawing pass, so that the hinted advances summed
    // here are the ones the pen moves by.
    for (unsigned char c : text)
        if (FT_Load_Char(face, c, FT_LOAD_TARGET_MONO) == 0) advance += face->glyph->advance.x;
    const long lineHeight = face->size->metrics.ascender - face->size->metrics.descender;
    // The pen starts on a whole pixel: for width 100 and an advance of 31 pixels, (6400 - 1984) /
    // 2 = 2208, which is 34.5 pixels and becomes 35.
    long penX = pixels((width * 64L - advance) / 2) * 64;
    // The descender is negative below the baseline, so subtracting it adds its depth. With height
    // 20, ascender 12 and descender -3 pixels, 2.5 + 12 gives baseline 15.
    const long baseline = pixels((height * 64L - lineHeight) / 2 + face->size->metrics.ascender);

    for (unsigned char c : text) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned column = 0; column < bitmap.width; ++column) {
                // Eight pixels to a byte, the leftmost in the highest bit: column 10 is bit 5 of
                // the row's second byte.
                const unsigned char byte = bitmap.buffer[static_cast<long>(row) * bitmap.pitch + (column >> 3)];
                if (!((byte >> (7 - (column & 7))) & 1u)) continue;
                const long x = (penX >> 6) + glyph->bitmap_left + static_cast<long>(column);
                const long y = baseline - glyph->bitmap_top + static_cast<long>(row);
                // Ink outside the box is dropped, so text that is too large is clipped rather than
                // written past the vector.
                if (x >= 0 && y >= 0 && x < width && y < height) picture.ink[static_cast<size_t>(y * width + x)] = 1;
            }
        penX += glyph->advance.x;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return picture;
}
