/*
 * Sends the global operator new through malloc or aligned_alloc, counting each request on the way,
 * and operator delete through free. The helpers count before they ask for memory, so a request
 * that fails is counted too. A Scope over every thread keeps `watchers` above zero while it lives,
 * and the shared total moves only then.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> allocations{0};
// Scopes counting every thread now.
std::atomic<int> watchers{0};
// Needs no atomic, since each thread touches only its own copy.
thread_local std::uint64_t threadAllocations = 0;

// Must not allocate: operator new calls it, so an allocation here would recurse.
void count() {
    ++threadAllocations;
    if (watchers.load(std::memory_order_relaxed) > 0) allocations.fetch_add(1, std::memory_order_relaxed);
}

void* allocate(std::size_t size) {
    count();
    // malloc(0) may return null, which would look like failure, so a size of 0 asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    count();
    const auto align = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment for aligned_alloc: 100 bytes at 64 become 163 / 64
    // * 64 = 128. A size of 0 stays 0 and takes one full alignment unit below.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded ? rounded : align)) return p;
    throw std::bad_alloc();
}

void* allocateOrNull(std::size_t size) noexcept {
    count();
    return std::malloc(size ? size : 1);
}

}  // namespace

std::uint64_t AllocationCounter::total() { return allocations.load(std::memory_order_relaxed); }
std::uint64_t AllocationCounter::thisThread() { return threadAllocations; }

AllocationCounter::Scope::Scope(bool thisThreadOnly) : threadOnly_(thisThreadOnly) {
    // Raised before the start value is read, so counting is already on when the measured span
    // begins.
    if (!threadOnly_) watchers.fetch_add(1);
    start_ = now();
}

AllocationCounter::Scope::~Scope() {
    if (!threadOnly_) watchers.fetch_sub(1);
}

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
