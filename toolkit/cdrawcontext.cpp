#include "toolkit/cdrawcontext.h"

#include "toolkit/platform.h"

namespace {

// The logical extent whose physical edges are the surface's.
long logicalExtent(long physicalLength, const CScale& scale) { return scale.logical(physicalLength - 1) + 1; }

}  // namespace

CDrawContext::CDrawContext(const platform::Pixels& target, platform::TextRenderer* text, const CScale& drawScale)
    : pixels(target.data),
      stride(target.stride),
      textRenderer(text),
      scale(drawScale),
      bounds(0, 0, logicalExtent(target.width, drawScale), logicalExtent(target.height, drawScale)) {
    resetClipRect();
}

void CDrawContext::setClipRect(const CRect& clip) {
    clipRect = clip.intersection(bounds);
    physicalClip = scale.physical(clipRect);
}

void CDrawContext::resetClipRect() { setClipRect(bounds); }

void CDrawContext::fillPhysical(const CRect& area, uint32_t pixel) {
    const CRect r = area.intersection(physicalClip);
    for (long y = r.top; y < r.bottom; ++y) {
        uint32_t* row = pixels + y * stride;
        for (long x = r.left; x < r.right; ++x) row[x] = pixel;
    }
}

void CDrawContext::fillRect(const CRect& rect) { fillPhysical(scale.physical(rect), fillColor.pixel()); }

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style) {
    if (rect.isEmpty()) return;
    const CRect outer = scale.physical(rect);
    if (style != kDrawStroked) fillPhysical(outer, fillColor.pixel());
    if (style == kDrawFilled) return;
    // Every side equally thick, however the edges fall on the grid.
    const long line = scale.lineWidth();
    const uint32_t pixel = frameColor.pixel();
    fillPhysical(CRect(outer.left, outer.top, outer.right, outer.top + line), pixel);
    fillPhysical(CRect(outer.left, outer.bottom - line, outer.right, outer.bottom), pixel);
    fillPhysical(CRect(outer.left, outer.top, outer.left + line, outer.bottom), pixel);
    fillPhysical(CRect(outer.right - line, outer.top, outer.right, outer.bottom), pixel);
}

void CDrawContext::drawString(const char* text, const CRect& rect) {
    if (!textRenderer || !text || !*text) return;
    const CRect physicalRect = scale.physical(rect);
    const CRect box = physicalRect.intersection(physicalClip);
    if (box.isEmpty()) return;
    // The text is centred on rect but may only touch the clipped part: the
    // renderer centres in the box it gets, so the centring happens here when
    // the clip cuts rect unevenly.
    const CFontDesc& desc = fontDescription(font);
    const platform::Font platformFont{desc.face, static_cast<int>(scale.physical(desc.height)), desc.style};
    const platform::Pixels clipped{pixels + box.top * stride + box.left, static_cast<int>(box.width()),
                                   static_cast<int>(box.height()), static_cast<int>(stride)};
    const platform::Rect centredBox{
        static_cast<int>(physicalRect.left - box.left), static_cast<int>(physicalRect.top - box.top),
        static_cast<int>(physicalRect.right - box.left), static_cast<int>(physicalRect.bottom - box.top)};
    // Drawing happens in the middle of input handling and idling: text that
    // cannot be drawn for lack of memory is left out rather than thrown.
    try {
        textRenderer->drawCentred(clipped, centredBox, text, platformFont, fontColor.pixel());
    } catch (...) {
    }
}

void CDrawContext::copyPixels(const uint32_t* source, long width, long height, const CRect& logicalDest,
                              const CPoint& logicalOffset, bool whiteSeeThrough) {
    if (!source || width <= 0 || height <= 0) return;
    const CRect dest = scale.physical(logicalDest);
    const CPoint offset(scale.physical(logicalOffset.h), scale.physical(logicalOffset.v));
    // The part of dest that the source covers from offset on, then the clip.
    CRect r = dest;
    r.right = std::min(r.right, dest.left + (width - offset.h));
    r.bottom = std::min(r.bottom, dest.top + (height - offset.v));
    r.left = std::max(r.left, dest.left - offset.h);
    r.top = std::max(r.top, dest.top - offset.v);
    r = r.intersection(physicalClip);
    constexpr uint32_t kWhite = 0x00FFFFFF;
    for (long y = r.top; y < r.bottom; ++y) {
        const uint32_t* from = source + (y - dest.top + offset.v) * width + (offset.h - dest.left);
        uint32_t* to = pixels + y * stride;
        // Apart, so that the opaque copy (the panel, most of every redraw)
        // has no test per pixel and the compiler makes it a vector loop.
        if (whiteSeeThrough) {
            for (long x = r.left; x < r.right; ++x) {
                const uint32_t pixel = from[x] & kWhite;
                if (pixel != kWhite) to[x] = pixel;
            }
        } else {
            for (long x = r.left; x < r.right; ++x) to[x] = from[x] & kWhite;
        }
    }
}
