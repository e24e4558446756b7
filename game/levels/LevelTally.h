// LevelTally: a level's numbers as the success screen counts them up: how long it took
// (real seconds, as the level timer shows), the merges, the highest windmill and the
// currency the cars paid. Kept in memory for the level being played.
#pragma once
#include <cstdint>

namespace game {

struct LevelTally {
    double seconds = 0;
    std::int32_t merges = 0;
    std::int32_t highestWindmill = 0;
    std::int64_t earned = 0;
};

}  // namespace game
