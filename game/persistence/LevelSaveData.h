// LevelSaveData: where the player stands in the sequence of levels (level.dat).
#pragma once
#include <cstdint>
#include <tuple>
#include <vector>

#include "game/persistence/SaveField.h"

namespace game {

struct LevelSaveData {
    // Into the authored level list while CurrentLevelNo is within it, else into the repeat list.
    std::int32_t CurrentLevelIndex = 0;
    // The number shown to the player, from 1, without bound.
    std::int32_t CurrentLevelNo = 1;
    // Repeat indices still to play in the current shuffled pass, next one first.
    std::vector<std::int32_t> LevelIndicesToRepeat;

    static constexpr auto Fields() {
        return std::tuple{
            SaveField{"CurrentLevelIndex", &LevelSaveData::CurrentLevelIndex},
            SaveField{"CurrentLevelNo", &LevelSaveData::CurrentLevelNo},
            SaveField{"LevelIndicesToRepeat", &LevelSaveData::LevelIndicesToRepeat},
        };
    }
    friend bool operator==(const LevelSaveData&, const LevelSaveData&) = default;
};

}  // namespace game
