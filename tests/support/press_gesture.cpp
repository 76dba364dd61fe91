/*
 * Plays drags by pressing the real button and letting the idle callback, or the loop here, run the
 * steps.
 */
#include "tests/support/press_gesture.h"

void pressAndPlay(RealScreen& screen, int x, int y, GestureSteps& queue, std::vector<std::function<void()>> steps,
                  const std::function<void()>& idle) {
    screen.moveTo(x, y);
    screen.leftButton(true);
    for (auto& step : steps) queue.push_back(step);
    // The queued step holds a plain pointer, so the screen must outlive the queue.
    RealScreen* s = &screen;
    queue.push_back([s] { s->leftButton(false); });
    idle();
    // The release is queued last, so anything left means it was not played. Clearing first keeps
    // the second idle from playing old steps.
    if (!queue.empty()) {
        queue.clear();
        screen.leftButton(false);
    }
    idle();
}

void pressStepAndRelease(RealScreen& screen, int x, int y, const std::vector<std::function<void()>>& steps,
                         const std::function<void()>& idle) {
    screen.moveTo(x, y);
    screen.leftButton(true);
    idle();
    for (const auto& step : steps) {
        step();
        idle();
    }
    screen.leftButton(false);
    idle();
    idle();
}

std::function<void()> moveStep(RealScreen& screen, int x, int y) {
    RealScreen* s = &screen;
    return [s, x, y] { s->moveTo(x, y); };
}
