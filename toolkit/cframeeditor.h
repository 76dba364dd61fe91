// What the toolkit asks of the editor that owns a frame: the start and end of
// a user edit of a control, how controls are dragged, and idle processing
// while a control is dragged by polling.
#pragma once

// The two ways a press on a control drags it; the editor chooses.
enum class CDragMode {
    // The drag is a loop inside the press: it polls the pointer and calls
    // doIdleStuff between rounds until the button is let go.
    kPolling,
    // The press begins the edit and captures the pointer; each later motion
    // event the frame takes moves the control; the release ends the edit.
    // No call waits for the button.
    kEvents,
};

class CFrameEditor {
public:
    virtual void beginEdit(long tag) = 0;
    virtual void endEdit(long tag) = 0;
    virtual CDragMode dragMode() const { return CDragMode::kPolling; }
    // Runs between the rounds of a polling drag: redraws, lets the host
    // idle, paces.
    virtual void doIdleStuff() = 0;

protected:
    ~CFrameEditor() = default;
};
