/*
 * Turns a control's value into text and paints it between a background and a frame. draw() narrows
 * the context's clip in steps, first to the view and then to the inside of the frame, and gives
 * the caller's clip back at the end. It gets its text from valueText(), which can also be called
 * without drawing.
 */
#include "toolkit/cparamdisplay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "toolkit/cbitmap.h"
#include "toolkit/cdrawcontext.h"

namespace {
// Converters write into a buffer this large.
constexpr unsigned long kTextSize = 256;
}  // namespace

CParamDisplay::CParamDisplay(const CRect& viewSize, CBitmap* backgroundBitmap, long displayStyle)
    : CControl(viewSize), background(backgroundBitmap), style(displayStyle) {
    // The display holds its own reference until its destructor, so the creator may forget() the
    // bitmap earlier.
    if (background) background->remember();
}

CParamDisplay::~CParamDisplay() {
    if (background) background->forget();
}

void CParamDisplay::valueText(float value, char* text, unsigned long textSize) const {
    if (!text || textSize == 0) return;
    char buffer[kTextSize] = {};
    if (stringConvert)
        stringConvert(value, buffer);
    else
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    buffer[kTextSize - 1] = 0;
    // Cut to leave room for the terminator: 12.5 without a converter is "12.50", and a textSize of
    // 4 keeps "12.".
    const size_t length = std::min<size_t>(std::strlen(buffer), textSize - 1);
    std::memcpy(text, buffer, length);
    text[length] = 0;
}

void CParamDisplay::draw(CDrawContext* context) {
    const float v = takeValueToDraw();
    if (!context) return;
    const CRect clip = context->getClipRect();
    context->setClipRect(clip.intersection(size));
    if (background)
        background->draw(context, size);
    else {
        context->setFillColor(backColor);
        context->fillRect(size);
    }

    char text[kTextSize];
    valueText(v, text, sizeof text);
    // Inside the frame, centred on the whole read-out. The frame comes after
    // it: at a scale its line may be thicker than the inset.
    const CRect outer = context->getClipRect();
    // For a size of 0, 0, 60, 20 the text may touch only 1, 1, 59, 19.
    CRect inner = size;
    inner.inset(1, 1);
    context->setClipRect(outer.intersection(inner));
    context->setFont(font);
    context->setFontColor(fontColor);
    context->drawString(text, size);
    context->setClipRect(outer);
    context->setFrameColor(frameColor);
    context->drawRect(size, kDrawStroked);
    context->setClipRect(clip);
}
