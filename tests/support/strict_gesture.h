// A strict host's part in a drag: one thread gives the user's input (real
// input through the screen) and calls the editor's idle or timer, one after
// the other, as hosts that drive an editor from their own loop do. No call
// may wait for the user: a call made while the button is held must come back
// while it is still held. Should one wait for the release after all, a guard
// on another thread lets the button go after a long while, so that the test
// fails instead of hanging. Every call is timed.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/platform/real_screen.h"

class StrictGesture {
public:
    struct Call {
        std::string step;
        double milliseconds;
        bool buttonHeldAfter;  // the button was still down when it returned
    };

    // idle is one call of the editor's idle or timer, as the host makes it;
    // it is made in a round of the host's loop (RealScreen::idleRound).
    StrictGesture(RealScreen& screen, std::function<void()> idle);
    // Lets the button go if it is still held.
    ~StrictGesture();
    StrictGesture(const StrictGesture&) = delete;
    StrictGesture& operator=(const StrictGesture&) = delete;

    // Each gives its input, then calls idle, and again while arrived() says
    // that the editor has yet to see the input (events reach it from the
    // system's queue, which may lag behind the input by a little).
    void press(int x, int y, const std::function<bool()>& arrived);
    void moveTo(int x, int y, const std::function<bool()>& arrived);
    void release(const std::function<bool()>& arrived);

    const std::vector<Call>& calls() const { return made; }
    // Every call made while the button was held came back with it held.
    bool neverWaitedForTheButton() const;
    double longestMilliseconds() const;
    // "press 0.4 ms, move to 140 0.3 ms, ..." for the test's log.
    std::string summary() const;

private:
    void callUntil(const std::string& step, const std::function<bool()>& arrived);
    void guardLoop();

    RealScreen& screen;
    std::function<void()> idle;
    std::function<void()> releaser;
    bool held = false;
    std::vector<Call> made;

    std::mutex mutex;
    std::condition_variable changed;
    bool armed = false;
    bool fired = false;
    bool quitting = false;
    std::thread guard;
};
