// A host's audio thread for tests that decide the order of every call: work
// handed to it runs there, one piece at a time, while the handing thread
// waits for it, so calls land on the thread a plug-in format wants them on
// and a seeded run replays exactly.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class AudioThread {
public:
    AudioThread() : thread_([this] { serve(); }) {}
    ~AudioThread() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    AudioThread(const AudioThread&) = delete;
    AudioThread& operator=(const AudioThread&) = delete;

    // Runs work on the audio thread and returns once it has run.
    void run(const std::function<void()>& work) {
        std::unique_lock<std::mutex> lock(mutex_);
        work_ = &work;
        changed_.notify_all();
        changed_.wait(lock, [this] { return work_ == nullptr; });
    }

private:
    void serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return work_ != nullptr || stopping_; });
            if (!work_) return;
            (*work_)();
            work_ = nullptr;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    const std::function<void()>* work_ = nullptr;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the rest is ready
};
