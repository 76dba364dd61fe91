// Drawing into the frame's software pixel surface: bitmap copies, filled and
// outlined rectangles and one line of text, all limited to the clip rectangle.
// Callers speak logical (1x) pixels; the context puts them on the surface's
// physical pixels at its scale (cscale.h).
#pragma once

#include <cstdint>

#include "toolkit/ccolor.h"
#include "toolkit/cfont.h"
#include "toolkit/cgeometry.h"
#include "toolkit/cscale.h"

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
    // Draws into surface (which must outlive the context) at scale; text
    // goes through text, which may be null for no text.
    CDrawContext(const platform::Pixels& surface, platform::TextRenderer* text, const CScale& scale = CScale());

    const CScale& getScale() const { return scale; }

    // The clip is always kept inside the surface.
    void setClipRect(const CRect& clip);
    const CRect& getClipRect() const { return clipRect; }
    void resetClipRect();

    void setFillColor(const CColor& color) { fillColor = color; }
    void setFrameColor(const CColor& color) { frameColor = color; }
    void setFontColor(const CColor& color) { fontColor = color; }
    void setFont(CFont newFont) { font = newFont; }

    // Stroked: the rectangle's outermost pixels, 1 pixel wide (at a scale,
    // lineWidth() physical pixels inside the rectangle's physical edges).
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    void fillRect(const CRect& rect);
    // One line, centred horizontally and vertically in rect, no background;
    // the font's height grows with the scale.
    void drawString(const char* text, const CRect& rect);

    // Copies a width x height image of physical pixels into dest, its pixel
    // at offset (logical) on dest's top-left corner; with whiteSeeThrough,
    // pure white source pixels leave the target as is.
    void copyPixels(const uint32_t* source, long width, long height, const CRect& dest, const CPoint& offset,
                    bool whiteSeeThrough);

private:
    // In physical pixels, within the clip.
    void fillPhysical(const CRect& area, uint32_t pixel);

    // The surface: 0x00RRGGBB pixels, rows top-down, stride pixels apart.
    uint32_t* pixels;
    long stride;
    platform::TextRenderer* textRenderer;
    CScale scale;
    CRect bounds;        // logical
    CRect clipRect;      // logical
    CRect physicalClip;  // clipRect on the surface
    CColor fillColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CColor fontColor = kBlackCColor;
    CFont font = kSystemFont;
};
