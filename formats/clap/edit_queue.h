// The editor's edits on their way to the host: pushed on the main thread,
// taken by whichever thread runs process or flush (one at a time, as the
// host guarantees). A fixed ring, lock-free and allocation-free on both
// ends. When the ring is full (the host has not processed for a long drag),
// the main thread holds back a short summary instead: the latest value and
// whether a gesture begins or ends; nothing the host needs is lost. The
// editor edits one parameter at a time, so the summary keeps the latest
// parameter's.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

struct EditEvent {
    enum Kind : uint8_t { kBegin, kValue, kEnd };
    Kind kind;
    float value;
    uint32_t param = 0;
};

class EditQueue {
public:
    static constexpr size_t kCapacity = 256;

    // Main thread.
    void pushBegin(uint32_t param = 0) { push(EditEvent{EditEvent::kBegin, 0, param}); }
    void pushValue(float value, uint32_t param = 0) { push(EditEvent{EditEvent::kValue, value, param}); }
    void pushEnd(uint32_t param = 0) { push(EditEvent{EditEvent::kEnd, 0, param}); }
    // Moves what was held back into the ring, as far as it fits.
    void releaseHeld() {
        if (heldBegin && tryPush(EditEvent{EditEvent::kBegin, 0, heldParam})) heldBegin = false;
        if (heldBegin) return;
        if (hasHeldValue && tryPush(EditEvent{EditEvent::kValue, heldValue, heldParam})) hasHeldValue = false;
        if (hasHeldValue) return;
        if (heldEnd && tryPush(EditEvent{EditEvent::kEnd, 0, heldParam})) heldEnd = false;
    }
    bool holdsBack() const { return heldBegin || hasHeldValue || heldEnd; }
    // Main thread: anything the host has yet to hear of.
    bool pending() const { return holdsBack() || !empty(); }

    // Consumer: the oldest edit, left in place until pop (the host's list
    // may refuse it).
    bool peek(EditEvent* out) const {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        *out = ring[tail % kCapacity];
        return true;
    }
    void pop() { tail_.store(tail_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

    bool empty() const { return tail_.load(std::memory_order_acquire) == head_.load(std::memory_order_acquire); }

private:
    void push(const EditEvent& event) {
        releaseHeld();
        if (!holdsBack() && tryPush(event)) return;
        hold(event);
    }

    // Keeps order: begin, the latest value, end. An end followed by a new
    // begin while held joins the two gestures into one.
    void hold(const EditEvent& event) {
        heldParam = event.param;
        switch (event.kind) {
            case EditEvent::kBegin:
                if (heldEnd)
                    heldEnd = false;
                else
                    heldBegin = true;
                break;
            case EditEvent::kValue:
                heldValue = event.value;
                hasHeldValue = true;
                break;
            case EditEvent::kEnd: heldEnd = true; break;
        }
    }

    bool tryPush(const EditEvent& event) {
        const size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) >= kCapacity) return false;
        ring[head % kCapacity] = event;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    EditEvent ring[kCapacity] = {};
    std::atomic<size_t> head_{0};
    std::atomic<size_t> tail_{0};
    // Main thread only.
    bool heldBegin = false;
    bool hasHeldValue = false;
    float heldValue = 0;
    bool heldEnd = false;
    uint32_t heldParam = 0;
};
