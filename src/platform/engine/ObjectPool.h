#pragma once
// Pools that keep scene objects, and the components of each type, together in
// memory. The frame loop walks live components in the order they went live;
// each reads its own fields and its object's transform. From the heap those
// sit wherever each allocation fell, between names, vectors and handle blocks,
// so in a large scene every component costs a cache miss to reach. From a
// pool they sit in slabs of their own kind, in about the order they were made.
//
// A pool hands out fixed-size slots from 64 KiB slabs aligned to their size;
// a slab's first bytes name its pool, so a slot goes back without knowing its
// type. Objects too big for a slab come from the heap, and go back there by
// the same size rule. Pools are never destroyed (components of templates and
// persistent objects may outlive every registry and world). Thread-safe: scenes
// are staged on a worker thread.
#include <cstddef>
#include <mutex>
#include <vector>

namespace dog {

class ObjectPool {
  public:
    static constexpr std::size_t kSlabBytes = std::size_t{64} << 10;
    static constexpr std::size_t kMaxPooled = kSlabBytes / 16;  // larger: the heap

    // The pool of objects made as T (one per type).
    template <class T>
    static ObjectPool& Of() {
        static ObjectPool* pool = new ObjectPool(sizeof(T), alignof(T));
        return *pool;
    }

    // Memory for one object of the pool's size, uninitialised.
    void* Allocate();
    // Gives back memory from Allocate of the pool for `size`-byte objects.
    static void Free(void* p, std::size_t size) noexcept;

    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

  private:
    ObjectPool(std::size_t size, std::size_t align);
    void Release(void* p) noexcept;

    std::mutex mutex_;
    std::size_t size_;
    std::size_t stride_;
    std::size_t first_;        // offset of the first slot in a slab
    std::vector<void*> free_;  // freed slots, the last freed reused first
    char* next_ = nullptr;     // unused end of the newest slab
    char* end_ = nullptr;
};

}  // namespace dog
