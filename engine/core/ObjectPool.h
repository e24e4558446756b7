// ObjectPool: where scene objects and components live. Each size of object (in practice,
// each type) has its own pool of blocks carved from large chunks, so making and
// destroying objects never goes to the general heap: a template copy costs the same
// however many objects are alive or were freed before it, and the objects of one type
// sit together in memory.
//
// Every thread has its own pools, so a world (one per thread) takes no lock. A block
// freed on another thread joins that thread's pool. Chunks are never given back: a
// thread that ends hands its free blocks to the next thread that starts, so parallel
// simulations reuse them. Objects larger than the largest size go to the heap.
// Builds with AddressSanitizer use the heap for everything, so it still sees every block.
#pragma once
#include <cstddef>
#include <new>
#include <vector>

namespace engine {

class ObjectPool {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargest = 1024;

    static void* Allocate(std::size_t size);
    // `size` is the one the block was allocated with.
    static void Free(void* block, std::size_t size) noexcept;
    // False in sanitizer builds, where every block comes from the heap.
    static bool Pools();
};

// For the engine's own small per-object lists (an object's components, a transform's
// children), so they come from the pools too.
template <class T>
struct PoolAllocator {
    static_assert(alignof(T) <= ObjectPool::kGranule, "the pools align blocks to their granule only");
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(ObjectPool::Allocate(n * sizeof(T))); }
    // NOLINTNEXTLINE(bugprone-sizeof-expression): T may itself be a pointer (a list of children)
    void deallocate(T* p, std::size_t n) noexcept { ObjectPool::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

// A list held by a component that templates copy (authored lists, callback entries): its
// storage comes from the pools, so copying one does not go to the general heap either.
template <class T>
using PooledVector = std::vector<T, PoolAllocator<T>>;

}  // namespace engine
