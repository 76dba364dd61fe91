// The user's part in a drag on a real screen. For an editor whose drag is a
// loop: a left press whose steps are played one by one by whatever the
// plug-in asks of the host while the button is held (idle requests, calls to
// the host). For an editor that drags by events: the press, each step and
// the release, each followed by the host's idle.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "tests/support/platform/real_screen.h"

using GestureSteps = std::deque<std::function<void()>>;

// Presses at (x, y), queues steps and the button's release on queue for the
// host to play, and runs idle twice; a press that starts no drag plays no
// step, so the button is let go here.
void pressAndPlay(RealScreen& screen, int x, int y, GestureSteps& queue, std::vector<std::function<void()>> steps,
                  const std::function<void()>& idle);

// Presses at (x, y) and runs idle, plays each step followed by idle, lets
// go and runs idle twice.
void pressStepAndRelease(RealScreen& screen, int x, int y, const std::vector<std::function<void()>>& steps,
                         const std::function<void()>& idle);

// A step that takes the pointer to (x, y).
std::function<void()> moveStep(RealScreen& screen, int x, int y);
