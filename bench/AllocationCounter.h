// Counts heap allocations in a benchmark program, and the bytes they hold while alive:
// include it in exactly one .cpp of the program; it replaces the global operator new.
// Live bytes are the allocator's usable sizes (malloc_usable_size), so a block counts
// what it really occupies.
#pragma once
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// The replacement operators must be defined where the program sees them, so this header
// defines them, and is included once per benchmark program.
// NOLINTBEGIN(misc-definitions-in-headers)
namespace bench_support {
inline std::atomic<long long> allocations{0};
inline std::atomic<long long> liveBytes{0};

inline void Release(void* p) noexcept {
    if (!p) return;
    liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
}  // namespace bench_support

void* operator new(std::size_t size) {
    bench_support::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        bench_support::liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { bench_support::Release(p); }
void operator delete[](void* p) noexcept { bench_support::Release(p); }
void operator delete(void* p, std::size_t) noexcept { bench_support::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { bench_support::Release(p); }
// NOLINTEND(misc-definitions-in-headers)
