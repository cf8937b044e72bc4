#include "platform/engine/ObjectPool.h"

#include <stdlib.h>
#include <sys/mman.h>
#include <cassert>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define DOG_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define DOG_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define DOG_POOL_POISON(p, n) ((void)(p), (void)(n))
#define DOG_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace dog {

namespace {
constexpr std::size_t kBigAlign = 64;

std::size_t RoundUp(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}

// What sits at the start of every slab.
struct SlabHeader {
    ObjectPool* pool;
};

// Slabs of every pool are cut from regions of one huge page each, kept as
// huge pages where the system allows: a scene of a hundred thousand objects
// spans tens of megabytes, and on small pages its frame spends a share of its
// time walking page tables. Slabs are never given back, so neither are regions.
constexpr std::size_t kRegionBytes = std::size_t{2} << 20;

void* NewSlab() {
    static std::mutex mutex;
    static char* next = nullptr;
    static char* end = nullptr;
    std::lock_guard lock(mutex);
    if (next == end) {
        void* region = nullptr;
        if (posix_memalign(&region, kRegionBytes, kRegionBytes) != 0) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        madvise(region, kRegionBytes, MADV_HUGEPAGE);  // advice only: small pages still work
#endif
        next = static_cast<char*>(region);
        end = next + kRegionBytes;
    }
    void* slab = next;
    next += ObjectPool::kSlabBytes;
    return slab;
}
}  // namespace

ObjectPool::ObjectPool(std::size_t size, std::size_t align)
    : size_(size), stride_(RoundUp(size, align)), first_(RoundUp(sizeof(SlabHeader), align)) {
    assert(align <= kBigAlign && "pooled objects are aligned to at most a cache line");
}

void* ObjectPool::Allocate() {
    if (size_ > kMaxPooled) return ::operator new(size_, std::align_val_t(kBigAlign));
    std::lock_guard lock(mutex_);
    void* p;
    if (!free_.empty()) {
        p = free_.back();
        free_.pop_back();
    } else {
        if (static_cast<std::size_t>(end_ - next_) < stride_) {
            auto* slab = static_cast<char*>(NewSlab());
            new (slab) SlabHeader{this};
            next_ = slab + first_;
            end_ = slab + kSlabBytes;
            DOG_POOL_POISON(next_, static_cast<std::size_t>(end_ - next_));
        }
        p = next_;
        next_ += stride_;
    }
    DOG_POOL_UNPOISON(p, size_);
    return p;
}

void ObjectPool::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size > kMaxPooled) return ::operator delete(p, std::align_val_t(kBigAlign));
    auto slab = reinterpret_cast<std::uintptr_t>(p) & ~(std::uintptr_t{kSlabBytes} - 1);
    reinterpret_cast<SlabHeader*>(slab)->pool->Release(p);
}

void ObjectPool::Release(void* p) noexcept {
    std::lock_guard lock(mutex_);
    DOG_POOL_POISON(p, size_);
    try {
        free_.push_back(p);
    } catch (...) {
        // Out of memory for the list: the slot is simply not reused.
    }
}

}  // namespace dog
