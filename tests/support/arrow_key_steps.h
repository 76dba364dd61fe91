// Arrow keys in an editor whose host forwards it no keys: the click that
// starts a drag (to the bottom) or a reset (control-click) gives the editor
// the keyboard, and each arrow, with and without shift, is an edit of its
// own from where the fader was left. The same keys and values for every
// format; each format checks the edits as its host hears them.
#pragma once

#include <functional>

#include "tests/support/platform/real_screen.h"

struct ArrowKeyEditor {
    // A click-drag at (x, y) through the format's own gesture.
    std::function<void(int x, int y)> gesture;
    // The fader's value as the plug-in holds it.
    std::function<double()> value;
    // The host heard one edit ending at value: after the click, and (waiting
    // for it where the format delivers it later) after a key.
    std::function<void(double value)> expectClickEdit;
    std::function<void(double value)> expectKeyEdit;
};

// Plays the clicks and keys on screen (keys with the pointer right of the
// editor, width pixels wide) and checks each value; stops at a fatal
// failure.
void playArrowKeySteps(RealScreen& screen, int width, const ArrowKeyEditor& editor);
