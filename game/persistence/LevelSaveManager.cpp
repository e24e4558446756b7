/*
 * Edits the level record in memory through Serializer(), which opens the file on demand, so
 * several setters can share the write made by the last one.
 */
#include "game/persistence/LevelSaveManager.h"

#include "game/util/Consts.h"

namespace game {

JsonSerializer<LevelSaveData>& LevelSaveManager::Serializer() {
    // Init throws std::logic_error unless SetLocation has already supplied a folder and a clock.
    if (!_serializer) Init(Consts::FileNames::LEVELDATA);
    return *_serializer;
}

void LevelSaveManager::SetCurrentLevelIndex(std::int32_t currentLevelIndex, bool save) {
    Serializer().Data().CurrentLevelIndex = currentLevelIndex;
    if (save) SaveData();
}

void LevelSaveManager::SetCurrentLevelNo(std::int32_t currentLevelNo, bool save) {
    Serializer().Data().CurrentLevelNo = currentLevelNo;
    if (save) SaveData();
}

void LevelSaveManager::SetLevelIndicesToRepeat(std::vector<std::int32_t> levelIndicesToRepeat, bool save) {
    Serializer().Data().LevelIndicesToRepeat = std::move(levelIndicesToRepeat);
    if (save) SaveData();
}

}  // namespace game
