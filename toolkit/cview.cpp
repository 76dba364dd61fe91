/*
 * Passes a control's edits to the frame's editor, if there is one, and records the value last
 * drawn.
 */
#include "toolkit/cview.h"

#include "toolkit/cframe.h"

void CControl::beginEdit() {
    if (frame && frame->getEditor()) frame->getEditor()->beginEdit(tag);
}

void CControl::endEdit() {
    if (frame && frame->getEditor()) frame->getEditor()->endEdit(tag);
}

float CControl::takeValueToDraw() {
    const float v = getValue();
    // The single read is both recorded and returned, so a different value set by another thread
    // meanwhile leaves the control dirty.
    drawnValue = v;
    setDirty(false);
    return v;
}

bool CControl::checkDefaultValue(CDrawContext* context, long buttons) {
    if (buttons != (kLButton | kControl)) return false;
    beginEdit();
    setValue(defaultValue);
    if (isDirty() && listener) listener->valueChanged(context, this);
    endEdit();
    return true;
}
