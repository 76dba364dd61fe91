#include <atomic>

#include "host/cli/platform/signals.h"

namespace {

// Atomic, not only volatile: the workers of a batch read it on threads of
// their own.
std::atomic<int> requested{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

}  // namespace

// The first request counts.
extern "C" void noteInterruption(int signal) {
    int none = 0;
    requested.compare_exchange_strong(none, signal);
}

int interruptionSignal() { return requested.load(); }
