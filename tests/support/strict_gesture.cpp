/*
 * Plays a drag against an editor and records how long each idle call took and whether the button
 * was still down afterwards. Each input is followed by idle calls on the test's thread until the
 * editor has seen it or the bound is reached. Around each call the guard thread is armed and
 * disarmed through flags shared under the mutex; if a call overstays, the guard releases the
 * button.
 */
#include "tests/support/strict_gesture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// Far beyond any call that returns: only a call that waits for the user
// gets here.
constexpr std::chrono::seconds kHangGuard{20};
// The input has reached the editor long before this many calls.
constexpr int kMostCallsPerStep = 200;

}  // namespace

// The guard thread is declared last in the class, so the mutex, the condition and the flags exist
// before guardLoop uses them.
StrictGesture::StrictGesture(RealScreen& on, std::function<void()> idleCall)
    : screen(on), idle(std::move(idleCall)), releaser(on.leftButtonReleaser()), guard([this] { guardLoop(); }) {}

// The guard is joined before the button is let go, so the two threads do not release it at the
// same time.
StrictGesture::~StrictGesture() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        quitting = true;
    }
    changed.notify_all();
    guard.join();
    if (held) screen.leftButton(false);
}

// Sleeps until a call is armed, then gives it 20 seconds to be disarmed. The wait releases the
// mutex, so callUntil can change the flags meanwhile.
void StrictGesture::guardLoop() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return armed || quitting; });
        if (quitting) return;
        if (!changed.wait_for(lock, kHangGuard, [this] { return !armed || quitting; })) {
            fired = true;
            releaser();
            // Waits for the late call to end before looping; with armed still set, the loop would
            // otherwise time the same call again and release a second time.
            changed.wait(lock, [this] { return !armed || quitting; });
        }
    }
}

// arrived is asked after each call, so even input seen at once gets one idle call. Reaching the
// bound is not reported here; the test has to check what the editor saw.
void StrictGesture::callUntil(const std::string& step, const std::function<bool()>& arrived) {
    for (int round = 0; round < kMostCallsPerStep; ++round) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            armed = true;
        }
        changed.notify_all();
        std::chrono::steady_clock::time_point start, end;
        screen.idleRound([&] {
            // The clock is read inside the round, so that the host loop's own work is not counted
            // as the editor's time.
            start = std::chrono::steady_clock::now();
            idle();
            end = std::chrono::steady_clock::now();
        });
        bool releasedByGuard;
        {
            std::lock_guard<std::mutex> lock(mutex);
            armed = false;
            releasedByGuard = fired;
        }
        changed.notify_all();
        made.push_back(
            Call{step, std::chrono::duration<double, std::milli>(end - start).count(), held && !releasedByGuard});
        if (releasedByGuard) held = false;
        if (arrived()) return;
    }
}

void StrictGesture::press(int x, int y, const std::function<bool()>& arrived) {
    screen.moveTo(x, y);
    screen.leftButton(true);
    held = true;
    callUntil("press at " + std::to_string(y), arrived);
}

void StrictGesture::moveTo(int x, int y, const std::function<bool()>& arrived) {
    screen.moveTo(x, y);
    callUntil("move to " + std::to_string(y), arrived);
}

void StrictGesture::release(const std::function<bool()>& arrived) {
    if (held) screen.leftButton(false);
    // Cleared before the calls, so they are recorded as not held; neverWaitedForTheButton leaves
    // out the release step for that reason.
    held = false;
    callUntil("release", arrived);
}

bool StrictGesture::neverWaitedForTheButton() const {
    for (const Call& call : made)
        if (call.step != "release" && !call.buttonHeldAfter) return false;
    // A gesture without calls has shown nothing, so it does not pass.
    return !made.empty();
}

double StrictGesture::longestMilliseconds() const {
    double longest = 0;
    for (const Call& call : made) longest = std::max(longest, call.milliseconds);
    return longest;
}

std::string StrictGesture::summary() const {
    std::string out;
    for (const Call& call : made) {
        char figure[32];
        std::snprintf(figure, sizeof figure, " %.2f ms", call.milliseconds);
        if (!out.empty()) out += ", ";
        out += call.step + figure;
    }
    return out;
}
