#include "engine/core/Random.h"

namespace engine {

void Random::Seed(std::uint64_t seed) {
    _state = 0;
    _inc = (seed << 1u) | 1u;
    Next();
    _state += seed;
    Next();
    _draws = 0;
}

std::uint32_t Random::Next() {
    std::uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _inc;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

float Random::Value() {
    ++_draws;
    // 24 bits over [0, 2^24] inclusive so that both 0 and 1 can come out.
    std::uint32_t bits = Next() % ((1u << 24) + 1u);
    return static_cast<float>(bits) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) {
    float t = Value();  // counts as the draw
    float v = min + (max - min) * t;
    // Rounding must never leave the closed range.
    if (min <= max) {
        if (v < min) v = min;
        if (v > max) v = max;
    }
    return v;
}

int Random::Range(int min, int max) {
    ++_draws;
    if (max <= min) return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection sampling keeps the draw unbiased.
    std::uint64_t limit = (0x100000000ULL / span) * span;
    std::uint64_t r;
    do {
        r = Next();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

}  // namespace engine
