#include "engine/core/ObjectPool.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WC_POOL_USES_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define WC_POOL_USES_HEAP 1
#endif

namespace engine {
namespace {

// The pools themselves; the sanitizer build hands every block to the heap instead.
#ifndef WC_POOL_USES_HEAP

struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t kSizes = ObjectPool::kLargest / ObjectPool::kGranule;
constexpr std::size_t kChunkBytes = 32 * 1024;

std::size_t SizeIndex(std::size_t size) { return (size + ObjectPool::kGranule - 1) / ObjectPool::kGranule - 1; }

// The free blocks of threads that ended, for the threads that come after them.
struct Reserve {
    std::mutex mutex;
    std::array<FreeBlock*, kSizes> lists{};
};
// Never destroyed: threads may end, and objects be freed, after static destruction.
Reserve& SharedReserve() {
    static auto* reserve = new Reserve();
    return *reserve;
}

void Push(FreeBlock*& list, void* block) {
    auto* b = static_cast<FreeBlock*>(block);
    b->next = list;
    list = b;
}

// Plain data, so it stays readable while the thread's other thread_locals are destroyed.
thread_local std::array<FreeBlock*, kSizes> tFree{};
thread_local bool tEnded = false;

// At the end of the thread, its free blocks go to the reserve.
struct HandOver {
    ~HandOver() {
        Reserve& reserve = SharedReserve();
        std::lock_guard lock(reserve.mutex);
        for (std::size_t i = 0; i < kSizes; ++i)
            while (FreeBlock* b = tFree[i]) {
                tFree[i] = b->next;
                Push(reserve.lists[i], b);
            }
        tEnded = true;
    }
};
thread_local HandOver tHandOver;
thread_local bool tArmed = false;

// Makes the hand-over, so it runs at the thread's end, before the thread first holds free blocks.
void Arm() {
    (void)&tHandOver;
    tArmed = true;
}

// A chunk's worth of new blocks, or the reserve's, for size `index`.
FreeBlock* Refill(std::size_t index) {
    {
        Reserve& reserve = SharedReserve();
        std::lock_guard lock(reserve.mutex);
        if (FreeBlock* list = reserve.lists[index]) {
            reserve.lists[index] = nullptr;
            return list;
        }
    }
    const std::size_t blockBytes = (index + 1) * ObjectPool::kGranule;
    const std::size_t count = std::max<std::size_t>(kChunkBytes / blockBytes, 8);
    auto* chunk = static_cast<char*>(::operator new(blockBytes* count));
    FreeBlock* list = nullptr;
    for (std::size_t i = count; i-- > 0;) Push(list, chunk + i * blockBytes);
    return list;
}

#endif

}  // namespace

bool ObjectPool::Pools() {
#ifdef WC_POOL_USES_HEAP
    return false;
#else
    return true;
#endif
}

void* ObjectPool::Allocate(std::size_t size) {
#ifdef WC_POOL_USES_HEAP
    return ::operator new(size);
#else
    if (size > kLargest) return ::operator new(size);
    const std::size_t index = SizeIndex(size);
    if (tEnded) {
        // Past the thread's end (its last destructors): one block of the reserve's, or a new one.
        Reserve& reserve = SharedReserve();
        std::lock_guard lock(reserve.mutex);
        FreeBlock*& list = reserve.lists[index];
        if (!list) return ::operator new((index + 1) * kGranule);
        FreeBlock* block = list;
        list = block->next;
        return block;
    }
    FreeBlock*& head = tFree[index];
    if (!head) {
        if (!tArmed) Arm();
        head = Refill(index);
    }
    FreeBlock* block = head;
    head = block->next;
    // The next block of this size is likely cold once many objects were freed: fetch it
    // while this one is being filled, so the next allocation does not wait for memory.
    if (head) __builtin_prefetch(head, 1);
    return block;
#endif
}

void ObjectPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
#ifdef WC_POOL_USES_HEAP
    (void)size;  // the heap knows each block's size
    ::operator delete(block);
#else
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t index = SizeIndex(size);
    if (tEnded) {
        Reserve& reserve = SharedReserve();
        std::lock_guard lock(reserve.mutex);
        Push(reserve.lists[index], block);
        return;
    }
    if (!tArmed) Arm();
    Push(tFree[index], block);
#endif
}

}  // namespace engine
