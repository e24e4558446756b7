// Random: the one shared generator of a world (PCG32). Every draw of the game
// advances the same sequence, so a seed reproduces a whole run.
#pragma once
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

    void Seed(std::uint64_t seed);

    // Uniform over [min, max], both ends possible.
    float Range(float min, float max);
    // Uniform over [min, max); returns min when max <= min.
    int Range(int min, int max);
    // Uniform over [0, 1], both ends possible.
    float Value();

    // Number of Range and Value calls since seeding: what "a draw" means to callers.
    std::uint64_t DrawCount() const { return _draws; }

private:
    std::uint32_t Next();

    std::uint64_t _state = 0;
    std::uint64_t _inc = 0;
    std::uint64_t _draws = 0;
};

}  // namespace engine
