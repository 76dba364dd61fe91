// Text on Windows: GDI draws the line into a bitmap holding a copy of the
// surface's pixels under the box, which then goes back into the surface.
// Glyphs are drawn without smoothing, crisp at an editor's small sizes. For
// art, GDI hands out each glyph's anti-aliased coverage instead.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "toolkit/line_coverage.h"
#include "toolkit/platform.h"

namespace platform {
namespace {

// Serves two kinds of caller from one memory device context: drawCentred paints a line onto a
// surface, and coverLine fills a LineCoverage with a line's glyph coverage. drawCentred prepares
// the context through selectFont and reserve, whose font and bitmap stay selected for the next
// call. coverLine swaps in a font of its own and puts the earlier one back, so the cached font is
// still the selected one afterwards. Because both work on the same context, calls on one object
// must not overlap.
class GdiTextRenderer : public TextRenderer {
public:
    GdiTextRenderer() : dc(CreateCompatibleDC(nullptr)) {}
    ~GdiTextRenderer() override {
        if (dc) {
            // GDI does not properly delete a bitmap or font that is still selected, so the
            // context's first objects go back in before ours are deleted below.
            SelectObject(dc, originalBitmap);
            SelectObject(dc, originalFont);
            DeleteDC(dc);
        }
        if (bitmap) DeleteObject(bitmap);
        if (font) DeleteObject(font);
    }
    GdiTextRenderer(const GdiTextRenderer&) = delete;
    GdiTextRenderer& operator=(const GdiTextRenderer&) = delete;

    void drawCentred(const Pixels& target, const Rect& box, const char* text, const Font& wanted,
                     uint32_t colour) override {
        if (!dc || !text || !*text || !target.data) return;
        const int left = box.left > 0 ? box.left : 0;
        const int top = box.top > 0 ? box.top : 0;
        const int right = box.right < target.width ? box.right : target.width;
        const int bottom = box.bottom < target.height ? box.bottom : target.height;
        // A box wholly off the surface, or an empty one, ends here, so the copies below only see
        // positive sizes.
        if (right <= left || bottom <= top) return;
        const int width = right - left;
        const int height = bottom - top;
        if (!selectFont(wanted) || !reserve(width, height)) return;

        const std::wstring wide = widened(text);
        // Text is drawn with a transparent background, so the surface's own pixels must be there
        // first. Rows go one by one because the bitmap may be wider than this box and the surface
        // has its own stride.
        for (int y = 0; y < height; ++y)
            std::memcpy(bits + y * bitmapWidth, target.data + (top + y) * target.stride + left,
                        static_cast<size_t>(width) * sizeof(uint32_t));
        GdiFlush();
        SetBkMode(dc, TRANSPARENT);
        // The surface keeps red in the high byte and GDI in the low one: 0x00FF8000 becomes
        // 0x000080FF.
        SetTextColor(dc, RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
        // The whole box, in the bitmap's coordinates, so clipping keeps the centre.
        RECT where{box.left - left, box.top - top, box.right - left, box.bottom - top};
        // DT_NOPREFIX keeps an ampersand as a character. Text larger than the box may spill within
        // the bitmap, but only width x height pixels are copied back.
        DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &where,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        // GDI may batch its drawing, so it must finish before the bits are read directly.
        GdiFlush();
        for (int y = 0; y < height; ++y) {
            uint32_t* to = target.data + (top + y) * target.stride + left;
            const uint32_t* from = bits + y * bitmapWidth;
            for (int x = 0; x < width; ++x) to[x] = from[x] & 0x00FFFFFF;  // GDI leaves the fourth byte undefined
        }
    }

    bool coverLine(const char* text, const char* face, int style, double pixelSize, LineCoverage* line) override {
        if (!line) return false;
        *line = LineCoverage{};
        // Written as a negated range so that a NaN size is refused too.
        if (!dc || !text || !(pixelSize >= 1 && pixelSize <= 1000)) return false;
        // A whole-pixel font scaled down to the fractional size by the
        // glyphs' own transform.
        const int height = static_cast<int>(std::ceil(pixelSize));
        HFONT made = CreateFontA(-height, 0, 0, 0, (style & Font::kBold) ? FW_BOLD : FW_NORMAL,
                                 (style & Font::kItalic) ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, face ? face : "");
        if (!made) return false;
        HGDIOBJ previous = SelectObject(dc, made);
        // For a size of 12.5 the font is made 13 high and the scale is 12.5 / 13, about 0.96; it
        // never exceeds 1.
        const bool drawn = coverGlyphs(widened(text), pixelSize / height, line);
        SelectObject(dc, previous);
        DeleteObject(made);
        if (!drawn) *line = LineCoverage{};
        return drawn;
    }

private:
    // Splits a number into GDI's 16.16 form: 0.75 becomes 49152, giving value 0 and fract 49152.
    static FIXED fixed(double value) {
        const long v = std::lround(value * 65536);
        FIXED f;
        f.fract = static_cast<WORD>(v & 0xFFFF);
        f.value = static_cast<short>(v >> 16);
        return f;
    }

    // Places glyphs from left to right, with pen as the running origin in whole pixels. Any glyph
    // that fails even its metrics fails the whole line, before line is touched.
    bool coverGlyphs(const std::wstring& wide, double scale, LineCoverage* line) {
        MAT2 transform{};
        transform.eM11 = fixed(scale);
        transform.eM22 = fixed(scale);
        std::vector<PlacedGlyph> glyphs;
        int pen = 0;
        std::vector<BYTE> buffer;
        for (wchar_t c : wide) {
            GLYPHMETRICS metrics{};
            // With no buffer this call only reports the bytes needed, which is 0 for a blank
            // glyph.
            const DWORD size = GetGlyphOutlineW(dc, c, GGO_GRAY8_BITMAP, &metrics, 0, nullptr, &transform);
            if (size == GDI_ERROR) {
                // No outline (a space in some fonts): its travel all the same.
                if (GetGlyphOutlineW(dc, c, GGO_METRICS, &metrics, 0, nullptr, &transform) == GDI_ERROR) return false;
            }
            PlacedGlyph g{{}, 0, 0, metrics.gmptGlyphOrigin.x, metrics.gmptGlyphOrigin.y, pen};
            if (size != GDI_ERROR && size > 0) {
                buffer.assign(size, 0);
                if (GetGlyphOutlineW(dc, c, GGO_GRAY8_BITMAP, &metrics, size, buffer.data(), &transform) == GDI_ERROR)
                    return false;
                g.width = static_cast<int>(metrics.gmBlackBoxX);
                g.rows = static_cast<int>(metrics.gmBlackBoxY);
                // GDI pads each coverage row to four bytes, so a glyph 5 wide has rows 8 apart.
                const size_t pitch = (static_cast<size_t>(g.width) + 3) & ~static_cast<size_t>(3);
                if (pitch * static_cast<size_t>(g.rows) > buffer.size()) return false;
                // 65 levels, 0 to 64.
                for (int r = 0; r < g.rows; ++r)
                    for (int x = 0; x < g.width; ++x) {
                        const unsigned v = std::min<unsigned>(buffer[static_cast<size_t>(r) * pitch + x], 64);
                        // Rescales to 0 to 255 with rounding: 32 gives (8160 + 32) / 64 = 128, and
                        // 64 gives 255.
                        g.cover.push_back(static_cast<uint8_t>((v * 255 + 32) / 64));
                    }
            }
            // Blank glyphs are kept as well, with no width or rows.
            glyphs.push_back(std::move(g));
            pen += metrics.gmCellIncX;
        }

        gatherLine(glyphs, pen, line);
        return true;
    }

    static std::wstring widened(const char* text) {
        // The length counts the terminating null, so 1 means empty text and 0 a failed conversion;
        // both give an empty string.
        const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
        if (length <= 1) return {};
        std::wstring wide(static_cast<size_t>(length), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, text, -1, &wide[0], length);
        wide.resize(static_cast<size_t>(length - 1));
        return wide;
    }

    bool selectFont(const Font& wanted) {
        const std::string face = wanted.face ? wanted.face : "";
        // The key is the height as asked for, before the clamp to 1 below.
        if (font && face == fontFace && wanted.height == fontHeight && wanted.style == fontStyle) return true;
        // A negative height asks for the character height, without the leading.
        HFONT made = CreateFontA(
            -(wanted.height > 0 ? wanted.height : 1), 0, 0, 0, (wanted.style & Font::kBold) ? FW_BOLD : FW_NORMAL,
            (wanted.style & Font::kItalic) ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
            CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, face.c_str());
        if (!made) return false;
        HGDIOBJ previous = SelectObject(dc, made);
        // Only the first selection displaces the context's own font; later ones displace ours,
        // which must not be recorded here.
        if (!originalFont) originalFont = previous;
        // The old font goes only once its successor is selected, so a failed creation leaves the
        // cache usable.
        if (font) DeleteObject(font);
        font = made;
        fontFace = face;
        fontHeight = wanted.height;
        fontStyle = wanted.style;
        return true;
    }

    // A top-down 32-bit bitmap at least width x height.
    bool reserve(int width, int height) {
        if (bitmap && width <= bitmapWidth && height <= bitmapHeight) return true;
        // Each side grows separately and never shrinks: 100 x 20 followed by 50 x 40 gives 100 x
        // 40.
        const int newWidth = width > bitmapWidth ? width : bitmapWidth;
        const int newHeight = height > bitmapHeight ? height : bitmapHeight;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = newWidth;
        // A negative height puts the top row first, matching the row order of the copies in
        // drawCentred.
        info.bmiHeader.biHeight = -newHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* pixels = nullptr;
        HBITMAP made = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
        if (!made || !pixels) return false;
        HGDIOBJ previous = SelectObject(dc, made);
        if (!originalBitmap) originalBitmap = previous;
        if (bitmap) DeleteObject(bitmap);
        bitmap = made;
        bits = static_cast<uint32_t*>(pixels);
        bitmapWidth = newWidth;
        bitmapHeight = newHeight;
        return true;
    }

    HDC dc;
    HGDIOBJ originalBitmap = nullptr;
    HGDIOBJ originalFont = nullptr;
    HBITMAP bitmap = nullptr;
    // Memory owned by bitmap and valid only as long as it; bitmapWidth is its stride in pixels.
    uint32_t* bits = nullptr;
    int bitmapWidth = 0;
    int bitmapHeight = 0;
    HFONT font = nullptr;
    std::string fontFace;
    int fontHeight = 0;
    int fontStyle = 0;
};

}  // namespace

std::unique_ptr<TextRenderer> createTextRenderer() { return std::make_unique<GdiTextRenderer>(); }

}  // namespace platform
