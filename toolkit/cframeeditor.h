// What the toolkit asks of the editor that owns a frame: the start and end of
// a user edit of a control, and idle processing while a control is dragged.
#pragma once

class CFrameEditor {
public:
    virtual void beginEdit(long tag) = 0;
    virtual void endEdit(long tag) = 0;
    // Runs between the rounds of a drag: redraws, lets the host idle, paces.
    virtual void doIdleStuff() = 0;

protected:
    ~CFrameEditor() = default;
};
