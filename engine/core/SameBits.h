// SameBits: two plain values compared bit for bit. What keeps a cached answer compares
// its inputs so: a float compare would take a zero's sign, which atan2 tells apart, for
// no change, and a NaN for a change every time.
#pragma once
#include <cstring>

namespace engine {

template <class V>
bool SameBits(const V& a, const V& b) {
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): bit for bit on purpose, as said above
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

}  // namespace engine
