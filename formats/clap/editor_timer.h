// Main-thread time for the editor: the host's timer support when it has one,
// else the platform's own timer where the system has one (Windows). Linux
// hosts without timer support give a plug-in no time on the main thread, so
// no editor there.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "abi/clap.h"
#include "toolkit/platform.h"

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
    bool running() const { return hostTimer_ != CLAP_INVALID_ID || ownTimer_ != nullptr; }

    // The host's timer callback; true when the id was ours.
    bool onHostTimer(clap_id id);

private:
    std::function<void()> tick_;
    const clap_host* host_ = nullptr;
    const clap_host_timer_support* hostTimers_ = nullptr;
    clap_id hostTimer_ = CLAP_INVALID_ID;
    std::unique_ptr<platform::Timer> ownTimer_;
};
