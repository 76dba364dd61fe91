// A read-out of a value as text: a background colour (or bitmap), a 1-pixel
// frame and one centred line from a string converter.
#pragma once

#include "toolkit/ccolor.h"
#include "toolkit/cfont.h"
#include "toolkit/cview.h"

class CBitmap;

class CParamDisplay : public CControl {
public:
    using StringConvert = void (*)(float value, char* string);

    // The style is kept for the caller; drawing does not depend on it.
    explicit CParamDisplay(const CRect& size, CBitmap* background = nullptr, long style = 0);
    ~CParamDisplay() override;

    void setFont(CFont newFont) { font = newFont; }
    void setFontColor(const CColor& color) { fontColor = color; }
    void setBackColor(const CColor& color) { backColor = color; }
    void setFrameColor(const CColor& color) { frameColor = color; }
    void setStringConvert(StringConvert convert) { stringConvert = convert; }
    long getStyle() const { return style; }

    void draw(CDrawContext* context) override;

    // The text draw() shows for a value.
    void valueText(float value, char* text, unsigned long size) const;

private:
    CBitmap* background;
    long style;
    CFont font = kSystemFont;
    CColor fontColor = kWhiteCColor;
    CColor backColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    StringConvert stringConvert = nullptr;
};
