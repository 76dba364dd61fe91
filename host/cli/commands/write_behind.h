// Writes processed chunks on a thread of its own while the next chunk is
// read and processed, so that reading, processing and writing overlap. The
// thread takes no signals: Ctrl-C reaches the reading thread, whose
// blocking read it cuts short.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "host/cli/audio_files/audio_file.h"
#include "host/cli/platform/signals.h"

template <typename T>
class WriteBehind {
public:
    WriteBehind(AudioWriter& writer, size_t samplesPerChunk, size_t depth = 3)
        : writer_(writer), buffers_(depth, std::vector<T>(samplesPerChunk)), frames_(depth) {
        for (size_t i = 0; i < depth; ++i) free_.push_back(i);
        thread_ = startQuietThread([this] { run(); });
    }
    // Stops without writing what is still queued.
    ~WriteBehind() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            queued_.clear();
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // A buffer to fill; waits while all are queued. Rethrows the writer's
    // failure.
    std::vector<T>& next() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !free_.empty() || error_; });
        if (error_) std::rethrow_exception(error_);
        filling_ = free_.front();
        free_.pop_front();
        return buffers_[filling_];
    }

    // Queues the buffer last given by next() with this many frames in it.
    void submit(size_t frames) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            frames_[filling_] = frames;
            queued_.push_back(filling_);
        }
        changed_.notify_all();
    }

    // Waits until everything queued is written. Rethrows the writer's failure.
    void finish() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        thread_.join();
        if (error_) std::rethrow_exception(error_);
    }

private:
    void run() {
        for (;;) {
            size_t index;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [this] { return !queued_.empty() || done_ || stopping_; });
                if (stopping_ || queued_.empty()) return;
                index = queued_.front();
                queued_.pop_front();
            }
            try {
                writer_.write(buffers_[index].data(), frames_[index]);
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex_);
                error_ = std::current_exception();
                changed_.notify_all();
                return;
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                free_.push_back(index);
            }
            changed_.notify_all();
        }
    }

    AudioWriter& writer_;
    std::vector<std::vector<T>> buffers_;
    std::vector<size_t> frames_;
    std::deque<size_t> free_, queued_;
    size_t filling_ = 0;
    bool done_ = false, stopping_ = false;
    std::exception_ptr error_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
};
