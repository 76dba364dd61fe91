// Drawing into the frame's software pixel surface: bitmap copies, filled and
// outlined rectangles and one line of text, all limited to the clip rectangle.
#pragma once

#include <cstdint>

#include "ccolor.h"
#include "cfont.h"
#include "cgeometry.h"

namespace platform {
struct Pixels;
class TextRenderer;
}  // namespace platform

enum CDrawStyle {
    kDrawStroked,
    kDrawFilled,
};

class CDrawContext {
public:
    // Draws into surface (which must outlive the context); text goes through
    // text, which may be null for no text.
    CDrawContext(const platform::Pixels& surface, platform::TextRenderer* text);

    // The clip is always kept inside the surface.
    void setClipRect(const CRect& clip);
    const CRect& getClipRect() const { return clipRect; }
    void resetClipRect();

    void setFillColor(const CColor& color) { fillColor = color; }
    void setFrameColor(const CColor& color) { frameColor = color; }
    void setFontColor(const CColor& color) { fontColor = color; }
    void setFont(CFont newFont) { font = newFont; }

    // Stroked: the rectangle's outermost pixels, 1 pixel wide.
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    void fillRect(const CRect& rect);
    // One line, centred horizontally and vertically in rect, no background.
    void drawString(const char* text, const CRect& rect);

    // Copies a width x height image starting at its pixel offset into dest;
    // with whiteSeeThrough, pure white source pixels leave the target as is.
    void copyPixels(const uint32_t* source, long width, long height, const CRect& dest, const CPoint& offset,
                    bool whiteSeeThrough);

private:
    void fill(const CRect& rect, uint32_t pixel);

    // The surface: 0x00RRGGBB pixels, rows top-down, stride pixels apart.
    uint32_t* pixels;
    long stride;
    platform::TextRenderer* textRenderer;
    CRect bounds;
    CRect clipRect;
    CColor fillColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CColor fontColor = kBlackCColor;
    CFont font = kSystemFont;
};
