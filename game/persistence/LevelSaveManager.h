// LevelSaveManager: level.dat, where the player stands in the sequence of levels.
#pragma once
#include <cstdint>
#include <vector>

#include "game/persistence/BaseJsonSaveManager.h"
#include "game/persistence/LevelSaveData.h"

namespace game {

class LevelSaveManager final : public BaseJsonSaveManager<LevelSaveData> {
public:
    // Opens level.dat on first use, even before DataManager::Init.
    JsonSerializer<LevelSaveData>& Serializer() override;

    std::int32_t CurrentLevelIndex() { return Serializer().Data().CurrentLevelIndex; }
    std::int32_t CurrentLevelNo() { return Serializer().Data().CurrentLevelNo; }
    // Valid until the next load or clear replaces the record.
    const std::vector<std::int32_t>& LevelIndicesToRepeat() { return Serializer().Data().LevelIndicesToRepeat; }

    // Each stores the value; with `save` the whole file is written, else only memory changes.
    void SetCurrentLevelIndex(std::int32_t currentLevelIndex, bool save);
    void SetCurrentLevelNo(std::int32_t currentLevelNo, bool save);
    void SetLevelIndicesToRepeat(std::vector<std::int32_t> levelIndicesToRepeat, bool save);
};

}  // namespace game
