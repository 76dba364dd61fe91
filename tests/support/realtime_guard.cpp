/*
 * Defines the allocator and lock functions itself, so the program's calls to them land here first.
 * Each notes its name and then hands over: allocations to glibc's __libc_ functions, locks to the
 * next definition found by dlsym. The guarded flag belongs to one thread, while the count and the
 * first name are shared by all threads. A test would call reset(), run code under a GuardedSection
 * and then read the results.
 */
#include "tests/support/realtime_guard.h"

#include <dlfcn.h>
#include <errno.h>
#include <malloc.h>
#include <pthread.h>
#include <semaphore.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>

// glibc's own allocator, under the names it exports for replacements.
extern "C" {
void* __libc_malloc(size_t size);
void __libc_free(void* pointer);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

// Initial-exec: reading it never allocates, not even on a new thread.
__attribute__((tls_model("initial-exec"))) thread_local bool guarded = false;
std::atomic<long> count{0};
std::atomic<const char*> first{nullptr};

// Runs inside malloc and the lock functions, so it must not allocate or lock. Only the exchange
// that still finds null stores its name; later calls leave it alone. The name is kept as a
// pointer, so it has to be a string literal.
inline void note(const char* what) {
    if (!guarded) return;
    count.fetch_add(1, std::memory_order_relaxed);
    const char* none = nullptr;
    first.compare_exchange_strong(none, what);
}

// The next definition of a lock function, found once and kept.
template <typename Function>
Function next(std::atomic<Function>& cache, const char* name) {
    // Two threads may both miss and look the name up; they store the same address, so no lock is
    // needed.
    Function f = cache.load(std::memory_order_acquire);
    if (!f) {
        f = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
        cache.store(f, std::memory_order_release);
    }
    return f;
}

}  // namespace

namespace realtime {

// A flag and not a depth: the end of an inner section would also end the outer one on that thread.
GuardedSection::GuardedSection() { guarded = true; }
GuardedSection::~GuardedSection() { guarded = false; }
long violations() { return count.load(); }
const char* firstViolation() {
    const char* what = first.load();
    return what ? what : "";
}
// Two separate stores, so call it while no guarded section is running.
void reset() {
    count.store(0);
    first.store(nullptr);
}

}  // namespace realtime

extern "C" {

void* malloc(size_t size) {
    note("malloc");
    return __libc_malloc(size);
}

void free(void* pointer) {
    // Freeing null does nothing, so it is not counted.
    if (pointer) note("free");
    __libc_free(pointer);
}

void* calloc(size_t count_, size_t size) {
    note("calloc");
    return __libc_calloc(count_, size);
}

void* realloc(void* pointer, size_t size) {
    note("realloc");
    return __libc_realloc(pointer, size);
}

void* memalign(size_t alignment, size_t size) {
    note("memalign");
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    note("aligned_alloc");
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size) {
    note("posix_memalign");
    // Errors are returned, not put in errno. The alignment must be a power of two and at least
    // pointer size: 24 & 23 is 16, so 24 is refused.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* pointer = __libc_memalign(alignment, size);
    // Null is an error only if bytes were asked for.
    if (!pointer && size) return ENOMEM;
    *result = pointer;
    return 0;
}

// Blocking locks and waits. Each forwards to the thread library's own.
#define AMBIVELL_FORWARD(name, signature, call)             \
    int name signature {                                    \
        static std::atomic<int(*) signature> real{nullptr}; \
        note(#name);                                        \
        return next(real, #name) call;                      \
    }

// Each use defines one function with a cache of its own, typed by its signature. The try variants
// are counted as well, whether or not they get the lock.
AMBIVELL_FORWARD(pthread_mutex_lock, (pthread_mutex_t * m), (m))
AMBIVELL_FORWARD(pthread_mutex_trylock, (pthread_mutex_t * m), (m))
AMBIVELL_FORWARD(pthread_mutex_timedlock, (pthread_mutex_t * m, const struct timespec* t), (m, t))
AMBIVELL_FORWARD(pthread_rwlock_rdlock, (pthread_rwlock_t * l), (l))
AMBIVELL_FORWARD(pthread_rwlock_wrlock, (pthread_rwlock_t * l), (l))
AMBIVELL_FORWARD(pthread_rwlock_tryrdlock, (pthread_rwlock_t * l), (l))
AMBIVELL_FORWARD(pthread_rwlock_trywrlock, (pthread_rwlock_t * l), (l))
AMBIVELL_FORWARD(pthread_spin_lock, (pthread_spinlock_t * l), (l))
AMBIVELL_FORWARD(pthread_cond_wait, (pthread_cond_t * c, pthread_mutex_t* m), (c, m))
AMBIVELL_FORWARD(pthread_cond_timedwait, (pthread_cond_t * c, pthread_mutex_t* m, const struct timespec* t), (c, m, t))
AMBIVELL_FORWARD(sem_wait, (sem_t * s), (s))
AMBIVELL_FORWARD(sem_timedwait, (sem_t * s, const struct timespec* t), (s, t))

#undef AMBIVELL_FORWARD
}
