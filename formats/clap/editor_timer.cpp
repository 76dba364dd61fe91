/*
 * Runs the editor's tick from one of two sources: start asks the host for a timer first and falls
 * back to a platform timer, stop ends whichever is active, and onHostTimer ticks only for our own
 * id.
 */
#include "formats/clap/editor_timer.h"

bool EditorTimer::available(const clap_host* host, const clap_host_timer_support* hostTimers) {
    return (host && hostTimers && hostTimers->register_timer && hostTimers->unregister_timer) ||
           platform::hasOwnTimer();
}

bool EditorTimer::start(const clap_host* host, const clap_host_timer_support* hostTimers, uint32_t periodMs) {
    if (running()) return true;
    if (host && hostTimers && hostTimers->register_timer && hostTimers->unregister_timer) {
        clap_id id = CLAP_INVALID_ID;
        if (hostTimers->register_timer(host, periodMs, &id) && id != CLAP_INVALID_ID) {
            host_ = host;
            hostTimers_ = hostTimers;
            hostTimer_ = id;
            return true;
        }
    }
    // Also reached when the host refuses to register a timer. The callback holds this, so the
    // object must outlive the timer.
    ownTimer_ = platform::startTimer(periodMs, [this] { tick_(); });
    return ownTimer_ != nullptr;
}

void EditorTimer::stop() {
    if (hostTimer_ != CLAP_INVALID_ID) {
        hostTimers_->unregister_timer(host_, hostTimer_);
        hostTimer_ = CLAP_INVALID_ID;
    }
    ownTimer_.reset();
}

bool EditorTimer::onHostTimer(clap_id id) {
    if (hostTimer_ == CLAP_INVALID_ID || id != hostTimer_) return false;
    tick_();
    return true;
}
