/*
 * Routes the program's global operator new and delete through malloc and free, keeping two shared
 * counters on the way. The forms of new pass through Counted, which adds the block's size to inUse
 * and raises peak when the total beats it; the forms of delete end in Release, which takes that
 * size off. Both counters are atomic, so allocations from several threads add up.
 */
#include "tests/support/gui/HeapPeak.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

std::atomic<size_t> inUse{0};
std::atomic<size_t> peak{0};

// The usable size can exceed the bytes asked for, but Release reads the same figure from the same
// block, so the two cancel out.
void* Counted(void* block) {
    if (!block) return nullptr;
    const size_t now = inUse.fetch_add(malloc_usable_size(block), std::memory_order_relaxed) +
                       malloc_usable_size(block);
    size_t highest = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads highest: with peak 100 and now 120, another thread's 150 ends the
    // loop and stays.
    while (now > highest && !peak.compare_exchange_weak(highest, now, std::memory_order_relaxed)) {
    }
    return block;
}

void* Allocate(size_t bytes) {
    // malloc(0) may return null, which would pass for a failure, so an empty request takes one
    // byte.
    void* block = Counted(std::malloc(bytes ? bytes : 1));
    if (!block) throw std::bad_alloc();
    return block;
}

void* AllocateAligned(size_t bytes, std::align_val_t alignment) {
    void* block = nullptr;
    // Memory from posix_memalign is given back with free, so Release serves aligned blocks too.
    if (posix_memalign(&block, static_cast<size_t>(alignment), bytes ? bytes : 1) != 0) throw std::bad_alloc();
    return Counted(block);
}

void Release(void* block) noexcept {
    if (!block) return;
    inUse.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}

} // namespace

size_t HeapBytesInUse() { return inUse.load(); }
size_t HeapPeakBytes() { return peak.load(); }
void ResetHeapPeak() { peak.store(inUse.load()); }

void* operator new(size_t bytes) { return Allocate(bytes); }
void* operator new[](size_t bytes) { return Allocate(bytes); }
void* operator new(size_t bytes, const std::nothrow_t&) noexcept { return Counted(std::malloc(bytes ? bytes : 1)); }
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept { return Counted(std::malloc(bytes ? bytes : 1)); }
void* operator new(size_t bytes, std::align_val_t alignment) { return AllocateAligned(bytes, alignment); }
void* operator new[](size_t bytes, std::align_val_t alignment) { return AllocateAligned(bytes, alignment); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, size_t) noexcept { Release(block); }
void operator delete[](void* block, size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Release(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { Release(block); }
