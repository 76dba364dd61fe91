/*
 * Hands work from other threads to the main thread through a linked list of requests, each living
 * in its caller's stack frame. call() pushes a request, wakes the main loop and sleeps; serve()
 * takes the list, runs the work and marks each request done, with mutex_ guarding the list and the
 * done flags.
 */
#include "host/cli/platform/main_thread_calls.h"

void MainThreadCalls::call(const std::function<void()>& work) {
    Request request;
    request.work = &work;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        request.next = first_;
        first_ = &request;
    }
    wake_();
    std::unique_lock<std::mutex> lock(mutex_);
    served_.wait(lock, [&] { return request.done; });
    if (request.error) std::rethrow_exception(request.error);
}

void MainThreadCalls::serve() {
    Request* requests;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taking the whole list at once lets the work run unlocked; calls that arrive meanwhile
        // wait for the next serve(). The newest request is at the head, so it runs first.
        requests = first_;
        first_ = nullptr;
    }
    while (requests) {
        Request* request = requests;
        requests = request->next;  // read before done: the caller may leave at once
        try {
            (*request->work)();
        } catch (...) {
            request->error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            request->done = true;
        }
        served_.notify_all();
    }
}

bool MainThreadCalls::waiting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return first_ != nullptr;
}
