// Linked into a test build of the plug-in library only: the library's own
// operator new, counted, and made to fail at a chosen allocation. The test
// program drives it through the functions exported below, beside the entry.
#include <atomic>
#include <cstdlib>
#include <new>

#if defined(_WIN32)
#define FAULTS_EXPORT
#else
#define FAULTS_EXPORT __attribute__((visibility("default")))
#endif

namespace {

std::atomic<long> allocationsMade{0};
std::atomic<long> allocationsLive{0};
std::atomic<long> failingAllocation{-1};

void* allocate(std::size_t size) noexcept {
    const long index = allocationsMade.fetch_add(1);
    if (index == failingAllocation.load()) return nullptr;
    void* block = std::malloc(size ? size : 1);
    if (block) allocationsLive.fetch_add(1);
    return block;
}

void release(void* block) noexcept {
    if (!block) return;
    allocationsLive.fetch_sub(1);
    std::free(block);
}

}  // namespace

// The allocation with this index, counted from 0 since the library was
// loaded, fails; a negative index lets every allocation succeed.
extern "C" FAULTS_EXPORT void ambivellFailAllocation(long index) { failingAllocation.store(index); }
extern "C" FAULTS_EXPORT long ambivellAllocationsMade() { return allocationsMade.load(); }
extern "C" FAULTS_EXPORT long ambivellAllocationsLive() { return allocationsLive.load(); }

void* operator new(std::size_t size) {
    if (void* block = allocate(size)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
