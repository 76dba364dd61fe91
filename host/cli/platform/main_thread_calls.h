// Work that must run on the main thread, asked for by other threads: a
// worker's call() waits while the main thread runs the work in serve(). The
// main thread's loop is woken through the function given when a call
// arrives, and must go on serving until no thread can call any more.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>

class MainThreadCalls {
public:
    // wake: tells the main thread's loop that a call waits (called on the
    // calling thread, with no lock of ours held).
    explicit MainThreadCalls(std::function<void()> wake) : wake_(std::move(wake)) {}
    MainThreadCalls(const MainThreadCalls&) = delete;
    MainThreadCalls& operator=(const MainThreadCalls&) = delete;

    // Any thread but the main one: runs work on the main thread and returns
    // when it has run, rethrowing what it threw.
    void call(const std::function<void()>& work);
    // The main thread: runs every call waiting now.
    void serve();
    bool waiting() const;

private:
    // Lives on the calling thread's stack until served: a call allocates
    // nothing, so a destructor may make one.
    struct Request {
        const std::function<void()>* work;
        std::exception_ptr error;
        bool done = false;
        Request* next = nullptr;
    };

    std::function<void()> wake_;
    mutable std::mutex mutex_;
    std::condition_variable served_;
    Request* first_ = nullptr;
};
