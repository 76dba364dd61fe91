// A thread timer of the host's main thread: its WM_TIMER goes through the
// host's own message loop to our procedure, which finds the timer's owner in
// a small table (main thread only, like every editor call).
#include <windows.h>

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "toolkit/platform.h"

namespace platform {
namespace {

class Win32Timer;

std::vector<std::pair<UINT_PTR, Win32Timer*>>& table() {
    static std::vector<std::pair<UINT_PTR, Win32Timer*>> timers;
    return timers;
}

class Win32Timer final : public Timer {
public:
    explicit Win32Timer(std::function<void()> tick) : tick_(std::move(tick)) {}

    ~Win32Timer() override {
        if (id_ == 0) return;
        KillTimer(nullptr, id_);
        auto& timers = table();
        timers.erase(std::remove_if(timers.begin(), timers.end(), [this](const auto& t) { return t.first == id_; }),
                     timers.end());
    }
    Win32Timer(const Win32Timer&) = delete;
    Win32Timer& operator=(const Win32Timer&) = delete;

    bool start(uint32_t periodMs) {
        auto& timers = table();
        try {
            timers.reserve(timers.size() + 1);
        } catch (...) {
            return false;
        }
        id_ = SetTimer(nullptr, 0, periodMs, fired);
        if (id_ != 0) timers.emplace_back(id_, this);
        return id_ != 0;
    }

private:
    static void CALLBACK fired(HWND /*window*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
        for (const auto& timer : table())
            if (timer.first == id) {
                timer.second->tick_();
                return;
            }
    }

    std::function<void()> tick_;
    UINT_PTR id_ = 0;
};

}  // namespace

bool hasOwnTimer() { return true; }

std::unique_ptr<Timer> startTimer(uint32_t periodMs, std::function<void()> tick) {
    // Nothing may unwind into the host from here.
    std::unique_ptr<Win32Timer> timer(new (std::nothrow) Win32Timer(std::move(tick)));
    if (!timer || !timer->start(periodMs)) return nullptr;
    return timer;
}

}  // namespace platform
