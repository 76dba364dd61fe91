#include "cdrawcontext.h"

#include "platform.h"

CDrawContext::CDrawContext(const platform::Pixels& target, platform::TextRenderer* text)
    : pixels(target.data),
      stride(target.stride),
      textRenderer(text),
      bounds(0, 0, target.width, target.height),
      clipRect(bounds) {}

void CDrawContext::setClipRect(const CRect& clip) { clipRect = clip.intersection(bounds); }

void CDrawContext::resetClipRect() { clipRect = bounds; }

void CDrawContext::fill(const CRect& rect, uint32_t pixel) {
    const CRect r = rect.intersection(clipRect);
    for (long y = r.top; y < r.bottom; ++y) {
        uint32_t* row = pixels + y * stride;
        for (long x = r.left; x < r.right; ++x) row[x] = pixel;
    }
}

void CDrawContext::fillRect(const CRect& rect) { fill(rect, fillColor.pixel()); }

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style) {
    if (rect.isEmpty()) return;
    if (style != kDrawStroked) fill(rect, fillColor.pixel());
    if (style == kDrawFilled) return;
    const uint32_t pixel = frameColor.pixel();
    fill(CRect(rect.left, rect.top, rect.right, rect.top + 1), pixel);
    fill(CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), pixel);
    fill(CRect(rect.left, rect.top, rect.left + 1, rect.bottom), pixel);
    fill(CRect(rect.right - 1, rect.top, rect.right, rect.bottom), pixel);
}

void CDrawContext::drawString(const char* text, const CRect& rect) {
    if (!textRenderer || !text || !*text) return;
    const CRect box = rect.intersection(clipRect);
    if (box.isEmpty()) return;
    // The text is centred on rect but may only touch the clipped part: the
    // renderer centres in the box it gets, so the centring happens here when
    // the clip cuts rect unevenly.
    const CFontDesc& desc = fontDescription(font);
    const platform::Font platformFont{desc.face, desc.height, desc.style};
    const platform::Pixels clipped{pixels + box.top * stride + box.left, static_cast<int>(box.width()),
                                   static_cast<int>(box.height()), static_cast<int>(stride)};
    const platform::Rect centredBox{static_cast<int>(rect.left - box.left), static_cast<int>(rect.top - box.top),
                                    static_cast<int>(rect.right - box.left), static_cast<int>(rect.bottom - box.top)};
    // Drawing happens in the middle of input handling and idling: text that
    // cannot be drawn for lack of memory is left out rather than thrown.
    try {
        textRenderer->drawCentred(clipped, centredBox, text, platformFont, fontColor.pixel());
    } catch (...) {
    }
}

void CDrawContext::copyPixels(const uint32_t* source, long width, long height, const CRect& dest, const CPoint& offset,
                              bool whiteSeeThrough) {
    if (!source || width <= 0 || height <= 0) return;
    // The part of dest that the source covers from offset on, then the clip.
    CRect r = dest;
    r.right = std::min(r.right, dest.left + (width - offset.h));
    r.bottom = std::min(r.bottom, dest.top + (height - offset.v));
    r.left = std::max(r.left, dest.left - offset.h);
    r.top = std::max(r.top, dest.top - offset.v);
    r = r.intersection(clipRect);
    constexpr uint32_t kWhite = 0x00FFFFFF;
    for (long y = r.top; y < r.bottom; ++y) {
        const uint32_t* from = source + (y - dest.top + offset.v) * width + (offset.h - dest.left);
        uint32_t* to = pixels + y * stride;
        for (long x = r.left; x < r.right; ++x) {
            const uint32_t pixel = from[x] & kWhite;
            if (!(whiteSeeThrough && pixel == kWhite)) to[x] = pixel;
        }
    }
}
