// Text through FreeType, with fontconfig finding a file for the face asked
// for ("Arial" resolves to a metric-compatible font such as Liberation Sans).
// Glyphs are rendered with 8-bit coverage and blended over the surface, or
// handed out as coverage for art.
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/line_coverage.h"
#include "toolkit/platform.h"

namespace platform {
namespace {

// Fully hinted one-bit glyphs: crisp at the small sizes an editor uses.
constexpr FT_Int32 kMeasureFlags = FT_LOAD_TARGET_MONO;
constexpr FT_Int32 kRenderFlags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;
// Art's lettering: hinted vertically only, so shapes keep their proportions
// at every size, and anti-aliased; as the 1x bitmaps were drawn.
constexpr FT_Int32 kArtFlags = FT_LOAD_TARGET_LIGHT;

// The font file fontconfig picks for a face and style; empty if none.
std::string resolveFontFile(const std::string& face, int style) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string file;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, (style & Font::kBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, (style & Font::kItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
            try {
                file = reinterpret_cast<const char*>(path);
            } catch (...) {
                // Out of memory: fontconfig's objects go all the same.
                FcPatternDestroy(match);
                FcPatternDestroy(pattern);
                FcConfigDestroy(config);
                throw;
            }
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return file;
}

// Fontconfig keeps caches in its own statics that it never frees. Unloaded
// with the plug-in, it would lose them on every unload; held in memory it
// reuses them, as every other user in the process does.
void keepFontconfigLoaded() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&FcInitLoadConfigAndFonts), &info) && info.dli_fname)
        dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// Asking fontconfig costs milliseconds, so each face is resolved once per
// process (several plug-in instances may share the answers). The answers are
// a list that only grows, pushed without a lock: two windows asking for the
// same new face at once both resolve it, and both answers are the same.
struct ResolvedFont {
    std::string face;
    int style;
    std::string file;
    ResolvedFont* next;
};

class ResolvedFonts {
public:
    ~ResolvedFonts() {
        // Runs when the library unloads, when no window can be drawing.
        ResolvedFont* entry = head_.load(std::memory_order_acquire);
        while (entry) {
            ResolvedFont* next = entry->next;
            delete entry;
            entry = next;
        }
    }

    std::string fileFor(const std::string& face, int style) {
        if (const ResolvedFont* known = find(face, style)) return known->file;
        keepFontconfigLoaded();
        auto* entry = new ResolvedFont{face, style, resolveFontFile(face, style), nullptr};
        entry->next = head_.load(std::memory_order_acquire);
        while (!head_.compare_exchange_weak(entry->next, entry, std::memory_order_acq_rel, std::memory_order_acquire)) {
        }
        return entry->file;
    }

private:
    const ResolvedFont* find(const std::string& face, int style) const {
        for (const ResolvedFont* e = head_.load(std::memory_order_acquire); e; e = e->next)
            if (e->style == style && e->face == face) return e;
        return nullptr;
    }

    std::atomic<ResolvedFont*> head_{nullptr};
};

ResolvedFonts resolvedFonts;

std::string fontFile(const Font& font) { return resolvedFonts.fileFor(font.face ? font.face : "", font.style); }

// Next code point of UTF-8 text; malformed bytes come out as themselves.
unsigned long nextCodePoint(const unsigned char*& p) {
    const unsigned char c = *p++;
    int extra = 0;
    unsigned long code = c;
    if (c >= 0xF0 && c < 0xF8) {
        extra = 3;
        code = c & 0x07u;
    } else if (c >= 0xE0) {
        extra = 2;
        code = c & 0x0Fu;
    } else if (c >= 0xC0) {
        extra = 1;
        code = c & 0x1Fu;
    }
    if (c >= 0xF8 || (c >= 0x80 && c < 0xC0)) return c;
    for (int i = 0; i < extra; ++i) {
        if ((*p & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (*p++ & 0x3Fu);
    }
    return code;
}

uint32_t blend(uint32_t under, uint32_t over, unsigned coverage) {
    if (coverage >= 255) return over;
    const unsigned keep = 255 - coverage;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned a = (under >> shift) & 0xFF;
        const unsigned b = (over >> shift) & 0xFF;
        out |= static_cast<uint32_t>((a * keep + b * coverage + 127) / 255) << shift;
    }
    return out;
}

class FreeTypeTextRenderer : public TextRenderer {
public:
    FreeTypeTextRenderer() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~FreeTypeTextRenderer() override {
        for (auto& entry : faces)
            if (entry.second) FT_Done_Face(entry.second);
        if (library) FT_Done_FreeType(library);
    }
    FreeTypeTextRenderer(const FreeTypeTextRenderer&) = delete;
    FreeTypeTextRenderer& operator=(const FreeTypeTextRenderer&) = delete;

    void drawCentred(const Pixels& target, const Rect& box, const char* text, const Font& font,
                     uint32_t colour) override {
        if (!text || !*text || !target.data) return;
        FT_Face face = faceFor(font);
        if (!face) return;
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font.height > 0 ? font.height : 1)) != 0) return;

        // Measure with the hinted advances the glyphs are placed by.
        long width = 0;
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
            if (FT_Load_Char(face, nextCodePoint(p), kMeasureFlags) == 0) width += face->glyph->advance.x;
        }
        const long ascender = face->size->metrics.ascender;
        const long descender = face->size->metrics.descender;  // negative
        const long boxWidth = static_cast<long>(box.right - box.left) * 64;
        const long boxHeight = static_cast<long>(box.bottom - box.top) * 64;
        long penX = box.left * 64L + (boxWidth - width) / 2;
        const long baseline = box.top * 64L + (boxHeight - (ascender - descender)) / 2 + ascender;
        // Whole pixels, so the same text always lands on the same pixels.
        penX = (penX + 32) & ~63L;
        const long baselineY = (baseline + 32) >> 6;

        const int clipLeft = box.left > 0 ? box.left : 0;
        const int clipTop = box.top > 0 ? box.top : 0;
        const int clipRight = box.right < target.width ? box.right : target.width;
        const int clipBottom = box.bottom < target.height ? box.bottom : target.height;

        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
            if (FT_Load_Char(face, nextCodePoint(p), kRenderFlags) != 0) continue;
            const FT_GlyphSlot glyph = face->glyph;
            const FT_Bitmap& bitmap = glyph->bitmap;
            const long originX = (penX >> 6) + glyph->bitmap_left;
            const long originY = baselineY - glyph->bitmap_top;
            const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
            if (mono || bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                for (unsigned row = 0; row < bitmap.rows; ++row) {
                    const long y = originY + static_cast<long>(row);
                    if (y < clipTop || y >= clipBottom) continue;
                    const unsigned char* source = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
                    uint32_t* line = target.data + y * target.stride;
                    for (unsigned column = 0; column < bitmap.width; ++column) {
                        const long x = originX + static_cast<long>(column);
                        const unsigned coverage =
                            mono ? ((source[column >> 3] >> (7 - (column & 7))) & 1u) * 255u : source[column];
                        if (x < clipLeft || x >= clipRight || coverage == 0) continue;
                        line[x] = blend(line[x] & 0x00FFFFFF, colour & 0x00FFFFFF, coverage);
                    }
                }
            }
            penX += glyph->advance.x;
        }
    }

    bool coverLine(const char* text, const char* faceName, int style, double pixelSize, LineCoverage* line) override {
        if (!line) return false;
        *line = LineCoverage{};
        if (!text || !(pixelSize >= 1 && pixelSize <= 1000)) return false;
        FT_Face face = faceFor(Font{faceName, 0, style});
        if (!face) return false;
        const auto size = static_cast<FT_F26Dot6>(pixelSize * 64 + 0.5);
        if (FT_Set_Char_Size(face, size, size, 72, 72) != 0) return false;

        std::vector<PlacedGlyph> glyphs;
        long pen = 0;  // 26.6
        FT_UInt previous = 0;
        const bool kerning = FT_HAS_KERNING(face);
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
            const FT_UInt index = FT_Get_Char_Index(face, nextCodePoint(p));
            if (kerning && previous != 0 && index != 0) {
                FT_Vector k;
                if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &k) == 0) pen += k.x;
            }
            if (FT_Load_Glyph(face, index, kArtFlags) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
                continue;
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            PlacedGlyph g{{},
                          static_cast<int>(bitmap.width),
                          static_cast<int>(bitmap.rows),
                          face->glyph->bitmap_left,
                          face->glyph->bitmap_top,
                          static_cast<int>((pen + 32) >> 6)};
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                for (unsigned r = 0; r < bitmap.rows; ++r)
                    for (unsigned c = 0; c < bitmap.width; ++c)
                        g.cover.push_back(bitmap.buffer[static_cast<long>(r) * bitmap.pitch + c]);
            } else {
                g.width = g.rows = 0;
            }
            glyphs.push_back(std::move(g));
            pen += face->glyph->advance.x;
            previous = index;
        }
        const int advance = static_cast<int>((pen + 32) >> 6);

        gatherLine(glyphs, advance, line);
        return true;
    }

private:
    FT_Face faceFor(const Font& font) {
        if (!library) return nullptr;
        const std::string file = fontFile(font);
        auto found = faces.find(file);
        if (found != faces.end()) return found->second;
        // The entry first, so that a face is never opened without a place
        // to keep it.
        FT_Face& face = faces.emplace(file, nullptr).first->second;
        if (file.empty() || FT_New_Face(library, file.c_str(), 0, &face) != 0) face = nullptr;
        return face;
    }

    FT_Library library = nullptr;
    std::map<std::string, FT_Face> faces;
};

}  // namespace

std::unique_ptr<TextRenderer> createTextRenderer() { return std::make_unique<FreeTypeTextRenderer>(); }

}  // namespace platform
