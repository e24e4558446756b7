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

namespace engine {

class ObjectPool {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargest = 1024;

    static void* Allocate(std::size_t size);
    // `size` is the one the block was allocated with.
    static void Free(void* block, std::size_t size) noexcept;
};

}  // namespace engine
