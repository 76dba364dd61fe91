// Our host record and the host extensions a plug-in may ask for: params
// (rescan, clear, request_flush), state (mark_dirty), timer support, gui and
// preset load. It counts what the plug-in asks of it, checks that main-
// thread requests come on the main thread (the thread that made the host),
// and runs registered timers when asked.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "abi/clap.h"

class ClapHost {
public:
    ClapHost();
    ClapHost(const ClapHost&) = delete;
    ClapHost& operator=(const ClapHost&) = delete;

    const clap_host* record() const { return &record_; }

    // What the host offers; set before the plug-in's init.
    bool offerTimers = true;
    bool offerParams = true;
    bool offerState = true;
    bool offerPresetLoad = true;
    bool offerGui = true;
    // Whether request_resize takes the size the plug-in asks for.
    bool takeResizes = false;

    // The plug-in whose on_timer the timers call (set by ClapInstance).
    const clap_plugin* plugin = nullptr;
    // Calls on_timer once for every timer registered now.
    void fireTimers();
    size_t timerCount() const { return timers_.size(); }

    // What the plug-in asked for.
    std::atomic<int> flushRequests{0};
    std::atomic<int> callbackRequests{0};
    std::atomic<int> processRequests{0};
    std::atomic<int> restartRequests{0};
    int dirtyMarks = 0;
    std::vector<uint32_t> rescans;
    std::vector<std::string> presetsLoaded;
    std::vector<std::string> presetErrors;
    struct Size {
        uint32_t width;
        uint32_t height;
        bool operator==(const Size& other) const { return width == other.width && height == other.height; }
    };
    std::vector<Size> resizeRequests;
    // Runs inside request_resize, on the plug-in's thread, if set.
    std::function<void(Size)> onRequestResize;
    // Requests that came on a thread they may not come on.
    std::atomic<int> wrongThreadCalls{0};
    // The thread a process call runs on (set by ClapInstance while it does).
    std::atomic<std::thread::id> audioThread{};

    // Runs inside request_flush, on the plug-in's thread, if set.
    std::function<void()> onRequestFlush;
    // Runs inside request_callback, on the asking thread, if set: wakes a
    // main thread that waits, so that it serves the request soon.
    std::function<void()> onRequestCallback;
    // The main thread: calls the plug-in's on_main_thread once if it asked
    // for the main thread since the last call.
    void serveCallback();

private:
    static ClapHost* of(const clap_host* host) { return static_cast<ClapHost*>(host->host_data); }
    void checkMainThread();

    static const void* CLAP_ABI getExtension(const clap_host* host, const char* id);
    static void CLAP_ABI requestRestart(const clap_host* host);
    static void CLAP_ABI requestProcess(const clap_host* host);
    static void CLAP_ABI requestCallback(const clap_host* host);
    static void CLAP_ABI rescan(const clap_host* host, uint32_t flags);
    static void CLAP_ABI clear(const clap_host* host, clap_id id, uint32_t flags);
    static void CLAP_ABI requestFlush(const clap_host* host);
    static void CLAP_ABI markDirty(const clap_host* host);
    static bool CLAP_ABI registerTimer(const clap_host* host, uint32_t periodMs, clap_id* id);
    static bool CLAP_ABI unregisterTimer(const clap_host* host, clap_id id);
    static void CLAP_ABI resizeHintsChanged(const clap_host* host);
    static bool CLAP_ABI requestResize(const clap_host* host, uint32_t width, uint32_t height);
    static bool CLAP_ABI requestShow(const clap_host* host);
    static bool CLAP_ABI requestHide(const clap_host* host);
    static void CLAP_ABI closed(const clap_host* host, bool wasDestroyed);
    static void CLAP_ABI presetError(const clap_host* host, uint32_t kind, const char* location, const char* key,
                                     int32_t osError, const char* message);
    static void CLAP_ABI presetLoaded(const clap_host* host, uint32_t kind, const char* location, const char* key);

    clap_host record_;
    clap_host_params params_;
    clap_host_state state_;
    clap_host_timer_support timerSupport_;
    clap_host_gui gui_;
    clap_host_preset_load presetLoad_;
    std::thread::id mainThread_;
    std::atomic<bool> callbackAsked_{false};
    std::vector<clap_id> timers_;
    clap_id nextTimer_ = 1;
};
