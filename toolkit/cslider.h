// A vertical fader: a body bitmap with a handle bitmap that moves between two
// rows. A left press anywhere on it sets the value to the row under the
// pointer and drags, in the way the frame's editor chooses (CDragMode);
// Shift drags finely; Control-click resets to the default; the arrow keys
// step it while it has the focus.
#pragma once

#include "toolkit/cview.h"

class CBitmap;

enum CSliderStyle : long {
    kVertical = 2,
    kTop = 32,     // value 0 at the top
    kBottom = 64,  // value 0 at the bottom
};

class CVerticalSlider : public CControl {
public:
    // minPos and maxPos are the handle's top rows (in frame coordinates) at
    // the two ends of its travel; offset is where in the body bitmap drawing
    // starts. The slider holds references to both bitmaps.
    CVerticalSlider(const CRect& size, CControlListener* listener, long tag, long minPos, long maxPos, CBitmap* handle,
                    CBitmap* background, const CPoint& offset, long style = kBottom);
    ~CVerticalSlider() override;

    // Moves the handle relative to its place (horizontally from the left edge).
    void setOffsetHandle(const CPoint& handleOffset) { offsetHandle = handleOffset; }

    void draw(CDrawContext* context) override;
    void onMouseDown(CDrawContext* context, const CPoint& where, long buttons) override;
    void onMouseMoved(CDrawContext* context, const CPoint& where, long buttons) override;
    void onMouseUp(CDrawContext* context, const CPoint& where, long buttons) override;
    void onMouseCancel() override;
    long onKeyDown(const CKeyEvent& key) override;

    // The value a pointer on this row stands for, limited to 0 to 1.
    float valueAtRow(long row) const;
    // The handle's top row for a value.
    long handleTop(float value) const;

private:
    // One step of a drag: the value follows the pointer (finely while Shift
    // is held) and the listener hears of a change.
    void follow(CDrawContext* context, const CPoint& pointer, long held);
    void endDrag();

    CBitmap* handle;
    CBitmap* background;
    CPoint offset;
    CPoint offsetHandle;
    long minPos;
    long rangeHandle;
    long handleHeight;
    long style;
    // The drag in progress, by either way.
    bool dragging = false;
    bool fine = false;
    float anchor = 0.0f;  // the value Shift was pressed at
    // Shift moves a tenth as far; the arrow keys step by a tenth.
    const float zoomFactor = 10;
    const float keyStep = 0.1f;
};
