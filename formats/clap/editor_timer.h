// Main-thread time for the editor: the host's timer support when it has one,
// else (on Windows only) a Win32 timer of our own. Linux hosts without timer
// support give a plug-in no time on the main thread, so no editor there.
#pragma once

#include <cstdint>
#include <functional>

#include "clap_abi.h"

class EditorTimer {
public:
    explicit EditorTimer(std::function<void()> tick) : tick_(std::move(tick)) {}
    ~EditorTimer() { stop(); }

    EditorTimer(const EditorTimer&) = delete;
    EditorTimer& operator=(const EditorTimer&) = delete;

    // Whether start can succeed with this host.
    static bool available(const clap_host* host, const clap_host_timer_support* hostTimers);

    bool start(const clap_host* host, const clap_host_timer_support* hostTimers, uint32_t periodMs);
    void stop();
    bool running() const { return hostTimer_ != CLAP_INVALID_ID || ownTimer_ != 0; }

    // The host's timer callback; true when the id was ours.
    bool onHostTimer(clap_id id);

private:
    // Our own timer of the system, where there is one (editor_timer_win32.cpp).
    static bool ownTimerAvailable();
    uintptr_t startOwnTimer(uint32_t periodMs);
    static void stopOwnTimer(uintptr_t id);

    std::function<void()> tick_;
    const clap_host* host_ = nullptr;
    const clap_host_timer_support* hostTimers_ = nullptr;
    clap_id hostTimer_ = CLAP_INVALID_ID;
    uintptr_t ownTimer_ = 0;

    friend struct OwnTimers;
};
