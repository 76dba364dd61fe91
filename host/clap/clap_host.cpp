/*
 * Answers the calls a plug-in makes on its host, mostly by counting or storing them for later
 * inspection. The static callbacks get back to their ClapHost through host_data and update its
 * counters, lists and hooks. Timers and main-thread callbacks do not run by themselves:
 * registration and requests only leave a note, and the owner must call fireTimers or serveCallback
 * to act on it. A call on the wrong thread is counted but still carried out.
 */
#include "host/clap/clap_host.h"

#include <algorithm>
#include <cstring>

// The constructing thread becomes the main thread for every later check.
ClapHost::ClapHost() : mainThread_(std::this_thread::get_id()) {
    record_ = {CLAP_VERSION_OURS, this,           "Ambivell test host", "Corvane",      "", "1.0",
               getExtension,      requestRestart, requestProcess,       requestCallback};
    params_ = {rescan, clear, requestFlush};
    state_ = {markDirty};
    timerSupport_ = {registerTimer, unregisterTimer};
    gui_ = {resizeHintsChanged, requestResize, requestShow, requestHide, closed};
    presetLoad_ = {presetError, presetLoaded};
}

void ClapHost::checkMainThread() {
    if (std::this_thread::get_id() != mainThread_) ++wrongThreadCalls;
}

void ClapHost::fireTimers() {
    const auto* timers =
        plugin ? static_cast<const clap_plugin_timer_support*>(plugin->get_extension(plugin, CLAP_EXT_TIMER_SUPPORT))
               : nullptr;
    if (!timers) return;
    // Works on a copy because on_timer may register or unregister timers, which changes timers_.
    // The second lookup skips those removed meanwhile: with timers 1, 2 and 3, if 1 unregisters 2,
    // only 1 and 3 are called. A timer added during the round waits for the next one.
    const std::vector<clap_id> now = timers_;
    for (clap_id id : now)
        if (std::find(timers_.begin(), timers_.end(), id) != timers_.end()) timers->on_timer(plugin, id);
}

const void* CLAP_ABI ClapHost::getExtension(const clap_host* host, const char* id) {
    ClapHost* self = of(host);
    if (!id) return nullptr;
    // An extension switched off answers null, just as an unknown id does.
    if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) return self->offerParams ? &self->params_ : nullptr;
    if (std::strcmp(id, CLAP_EXT_STATE) == 0) return self->offerState ? &self->state_ : nullptr;
    if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0) return self->offerTimers ? &self->timerSupport_ : nullptr;
    if (std::strcmp(id, CLAP_EXT_GUI) == 0) return self->offerGui ? &self->gui_ : nullptr;
    if (std::strcmp(id, CLAP_EXT_PRESET_LOAD) == 0) return self->offerPresetLoad ? &self->presetLoad_ : nullptr;
    return nullptr;
}

// These three requests have no thread check, and their counters are atomic so that they may come
// from different threads.
void CLAP_ABI ClapHost::requestRestart(const clap_host* host) { ++of(host)->restartRequests; }
void CLAP_ABI ClapHost::requestProcess(const clap_host* host) { ++of(host)->processRequests; }
void CLAP_ABI ClapHost::requestCallback(const clap_host* host) {
    ClapHost* self = of(host);
    ++self->callbackRequests;
    // Set before the hook runs, so that a main thread woken by it finds the request. Three
    // requests before serveCallback raise the counter by 3 but lead to one on_main_thread call.
    self->callbackAsked_.store(true);
    if (self->onRequestCallback) self->onRequestCallback();
}

void ClapHost::serveCallback() {
    checkMainThread();
    // Cleared first: a request made during the call gets a call of its own.
    if (plugin && callbackAsked_.exchange(false)) plugin->on_main_thread(plugin);
}

void CLAP_ABI ClapHost::rescan(const clap_host* host, uint32_t flags) {
    of(host)->checkMainThread();
    of(host)->rescans.push_back(flags);
}

void CLAP_ABI ClapHost::clear(const clap_host* host, clap_id, uint32_t) { of(host)->checkMainThread(); }

void CLAP_ABI ClapHost::requestFlush(const clap_host* host) {
    ClapHost* self = of(host);
    // Outside a process call audioThread holds the default id, which matches no running thread, so
    // only a flush request made from within process on its own thread is counted as wrong.
    if (std::this_thread::get_id() == self->audioThread.load()) ++self->wrongThreadCalls;
    ++self->flushRequests;
    if (self->onRequestFlush) self->onRequestFlush();
}

void CLAP_ABI ClapHost::markDirty(const clap_host* host) {
    of(host)->checkMainThread();
    ++of(host)->dirtyMarks;
}

bool CLAP_ABI ClapHost::registerTimer(const clap_host* host, uint32_t /*periodMs*/, clap_id* id) {
    ClapHost* self = of(host);
    self->checkMainThread();
    if (!id) return false;
    *id = self->nextTimer_++;
    // Ids count up from 1 and are not handed out again after unregisterTimer.
    self->timers_.push_back(*id);
    return true;
}

bool CLAP_ABI ClapHost::unregisterTimer(const clap_host* host, clap_id id) {
    ClapHost* self = of(host);
    self->checkMainThread();
    const auto found = std::find(self->timers_.begin(), self->timers_.end(), id);
    if (found == self->timers_.end()) return false;
    self->timers_.erase(found);
    return true;
}

void CLAP_ABI ClapHost::resizeHintsChanged(const clap_host* host) { of(host)->checkMainThread(); }
bool CLAP_ABI ClapHost::requestResize(const clap_host* host, uint32_t width, uint32_t height) {
    ClapHost* self = of(host);
    self->checkMainThread();
    self->resizeRequests.push_back(Size{width, height});
    if (self->onRequestResize) self->onRequestResize(Size{width, height});
    // Read after the hook has run, so the hook can still decide the answer.
    return self->takeResizes;
}
bool CLAP_ABI ClapHost::requestShow(const clap_host*) { return false; }
bool CLAP_ABI ClapHost::requestHide(const clap_host*) { return false; }
void CLAP_ABI ClapHost::closed(const clap_host* host, bool) { of(host)->checkMainThread(); }

void CLAP_ABI ClapHost::presetError(const clap_host* host, uint32_t, const char*, const char* key, int32_t,
                                    const char* message) {
    of(host)->checkMainThread();
    of(host)->presetErrors.push_back(std::string(key ? key : "(null)") + ": " + (message ? message : ""));
}

void CLAP_ABI ClapHost::presetLoaded(const clap_host* host, uint32_t, const char*, const char* key) {
    of(host)->checkMainThread();
    of(host)->presetsLoaded.push_back(key ? key : "(null)");
}
