// A thread timer of the host's main thread: its WM_TIMER goes through the
// host's own message loop to our procedure, which finds the timer's owner in
// a small table (main thread only, like every editor call).
#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "editor_timer.h"

struct OwnTimers {
    static std::vector<std::pair<UINT_PTR, EditorTimer*>>& table() {
        static std::vector<std::pair<UINT_PTR, EditorTimer*>> timers;
        return timers;
    }

    static void CALLBACK fired(HWND /*window*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
        for (const auto& timer : table())
            if (timer.first == id) {
                timer.second->tick_();
                return;
            }
    }
};

bool EditorTimer::ownTimerAvailable() { return true; }

uintptr_t EditorTimer::startOwnTimer(uint32_t periodMs) {
    auto& timers = OwnTimers::table();
    try {
        timers.reserve(timers.size() + 1);
    } catch (...) {
        return 0;
    }
    const UINT_PTR id = SetTimer(nullptr, 0, periodMs, OwnTimers::fired);
    if (id != 0) timers.emplace_back(id, this);
    return id;
}

void EditorTimer::stopOwnTimer(uintptr_t id) {
    KillTimer(nullptr, id);
    auto& timers = OwnTimers::table();
    timers.erase(std::remove_if(timers.begin(), timers.end(), [id](const auto& t) { return t.first == id; }),
                 timers.end());
}
