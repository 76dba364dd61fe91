// Catches what must never happen on an audio thread: while a thread is in a
// guarded section, every call it makes into the C allocator or into the
// thread library's blocking locks is counted. The allocator and lock entry
// points are replaced for the whole test program (the plug-in's own C++
// runtime is linked in statically and hidden, but its operator new still
// ends in malloc, which is what is replaced here).
#pragma once

namespace realtime {

// Marks the current thread as an audio thread for its lifetime.
class GuardedSection {
public:
    GuardedSection();
    ~GuardedSection();
    GuardedSection(const GuardedSection&) = delete;
    GuardedSection& operator=(const GuardedSection&) = delete;
};

// Allocations and locks seen in guarded sections since the last reset.
long violations();
// The name of the first call counted ("malloc", "pthread_mutex_lock"...),
// or an empty text.
const char* firstViolation();
void reset();

}  // namespace realtime
