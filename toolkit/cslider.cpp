/*
 * Turns pointer rows and arrow keys into a value from 0 to 1, and that value back into the row
 * where the handle is drawn. A drag opens one edit, then either polls the pointer inside
 * onMouseDown until the release or gives the capture to the frame, whose later calls to
 * onMouseMoved and onMouseUp carry it on. Both ways take their steps through follow and finish in
 * endDrag, which closes the edit. The dragging flag links these calls and keeps a second press or
 * a key step out of an open edit.
 */
#include "toolkit/cslider.h"

#include <cmath>

#include "toolkit/cbitmap.h"
#include "toolkit/cdrawcontext.h"
#include "toolkit/cframe.h"

namespace {

float limited(float v) {
    // NaN fails both comparisons, so the negated test below turns it into 0 instead of letting it
    // through.
    if (v > 1.0f) return 1.0f;
    if (!(v >= 0.0f)) return 0.0f;
    return v;
}

}  // namespace

CVerticalSlider::CVerticalSlider(const CRect& viewSize, CControlListener* controlListener, long controlTag,
                                 long minimumPos, long maximumPos, CBitmap* handleBitmap, CBitmap* backgroundBitmap,
                                 const CPoint& bodyOffset, long sliderStyle)
    : CControl(viewSize, controlListener, controlTag),
      handle(handleBitmap),
      background(backgroundBitmap),
      offset(bodyOffset),
      minPos(minimumPos),
      rangeHandle(maximumPos - minimumPos),
      handleHeight(handleBitmap ? handleBitmap->getHeight() : 0),
      style(sliderStyle | kVertical) {
    if (handle) handle->remember();
    if (background) background->remember();
}

CVerticalSlider::~CVerticalSlider() {
    if (handle) handle->forget();
    if (background) background->forget();
}

float CVerticalSlider::valueAtRow(long row) const {
    // Equal end rows would divide by zero; equal or reversed ones read as 0 whatever the style.
    if (rangeHandle <= 0) return 0.0f;
    // The row that stands for the handle's top is its middle row.
    const long zero = minPos + offsetHandle.v + handleHeight / 2 - 1;
    // With minPos 10, a range of 100, a 20-row handle and no handle offset, zero is 19: row 44
    // gives 0.25, which kBottom turns into 0.75.
    float v = static_cast<float>(row - zero) / static_cast<float>(rangeHandle);
    if (style & kBottom) v = 1.0f - v;
    return limited(v);
}

long CVerticalSlider::handleTop(float value) const {
    float travel = limited(value);
    if (style & kBottom) travel = 1.0f - travel;
    // The cast drops the fraction, so the handle rounds towards minPos: a travel of 0.999 over 100
    // rows moves it 99.
    return minPos + offsetHandle.v + static_cast<long>(travel * static_cast<float>(rangeHandle));
}

void CVerticalSlider::draw(CDrawContext* context) {
    // Taken before the context is tested, so a call without one still marks the value as drawn.
    const float v = takeValueToDraw();
    if (!context) return;
    const CRect clip = context->getClipRect();
    context->setClipRect(clip.intersection(size));
    if (background) background->draw(context, size, offset);
    if (handle) {
        const long left = size.left + offsetHandle.h;
        const long top = handleTop(v);
        handle->drawTransparent(context, CRect(left, top, left + handle->getWidth(), top + handle->getHeight()));
    }
    context->setClipRect(clip);
}

void CVerticalSlider::onMouseDown(CDrawContext* context, const CPoint& where, long buttons) {
    if (!(buttons & kLButton) || dragging) return;
    // The listener is asked before checkDefaultValue, or a Control-click would reset the value
    // before the listener could take it over.
    if (listener && (buttons & (kShift | kControl | kAlt)) &&
        listener->controlModifierClicked(context, this, buttons) != 0)
        return;
    if (frame) frame->setFocusView(this);
    if (checkDefaultValue(context, buttons)) return;

    beginEdit();
    dragging = true;
    fine = false;
    // The press itself is the first step, so the value changes even if the pointer never moves.
    // Without a frame it is also the last.
    follow(context, where, buttons);
    if (!frame || frame->isClosing()) {
        endDrag();
        return;
    }
    CFrameEditor* editor = frame->getEditor();
    if (editor && editor->dragMode() == CDragMode::kEvents) {
        // The frame brings the moves and the release at its later idles.
        frame->captureMouse(this);
        return;
    }

    CPoint pointer = where;
    long held = buttons;
    for (;;) {
        if (editor) editor->doIdleStuff();
        if (!frame || frame->isClosing()) break;
        frame->getCurrentMouse(pointer, held);
        if (!(held & kLButton)) break;
        follow(context, pointer, held);
        // The host may close the window from any of its callbacks.
        if (!frame || frame->isClosing()) break;
    }
    endDrag();
}

void CVerticalSlider::follow(CDrawContext* context, const CPoint& pointer, long held) {
    float target = valueAtRow(pointer.v);
    // Shift: a tenth of the way from the value Shift was pressed at.
    if (held & kShift) {
        // Taken once for each stretch of Shift; taken on every step, it would let the value creep
        // towards a pointer that stands still.
        if (!fine) anchor = getValue();
        fine = true;
        // From an anchor of 0.50 with the pointer at 0.80 this gives 0.53; letting go of Shift
        // sends the value straight to 0.80.
        target = anchor + (target - anchor) / zoomFactor;
    } else
        fine = false;
    setValue(limited(target));
    // isDirty compares with the value last drawn, not the last one reported, so a resting pointer
    // can report again until the next draw.
    if (isDirty() && listener) listener->valueChanged(context, this);
}

void CVerticalSlider::onMouseMoved(CDrawContext* context, const CPoint& where, long buttons) {
    if (!dragging) return;
    // A move with the button up: its release went astray.
    if (!(buttons & kLButton)) {
        endDrag();
        return;
    }
    follow(context, where, buttons);
}

void CVerticalSlider::onMouseUp(CDrawContext* /*context*/, const CPoint& /*where*/, long buttons) {
    // Only the left button's release ends the drag; like the polling loop,
    // it moves nothing.
    if (dragging && !(buttons & kLButton)) endDrag();
}

void CVerticalSlider::onMouseCancel() {
    if (dragging) endDrag();
}

void CVerticalSlider::endDrag() {
    // Cleared first, so that a cancel or release arriving from the calls below finds no drag to
    // end.
    dragging = false;
    if (frame) frame->releaseMouse(this);
    endEdit();
}

long CVerticalSlider::onKeyDown(const CKeyEvent& key) {
    float direction;
    switch (key.virtualKey) {
        // Keys step the value, not the row: up and right raise it whichever end stands for 0.
        case kVirtualKeyUp:
        case kVirtualKeyRight: direction = 1.0f; break;
        case kVirtualKeyDown:
        case kVirtualKeyLeft: direction = -1.0f; break;
        default: return -1;
    }
    // The mouse has the fader: a step now would be an edit inside its edit.
    if (dragging) return 1;
    const float step = (key.modifiers & kShift) ? keyStep / 10.0f : keyStep;
    const float before = getValue();
    const float after = limited(before + direction * step);
    // At an end of the range the limited step changes nothing, so no empty edit is opened, yet the
    // key still counts as used.
    if (after != before) {
        beginEdit();
        setValue(after);
        if (isDirty() && listener) listener->valueChanged(nullptr, this);
        endEdit();
    }
    return 1;
}
