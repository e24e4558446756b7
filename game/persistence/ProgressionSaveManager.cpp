/*
 * Changes single fields of the progression record in memory and lets the caller choose when the
 * record is written.
 */
#include "game/persistence/ProgressionSaveManager.h"

#include "game/util/Consts.h"

namespace game {

JsonSerializer<ProgressionSaveData>& ProgressionSaveManager::Serializer() {
    // Guarded because a second Init would reload the file and drop changes not yet written.
    if (!_serializer) Init(Consts::FileNames::PROGRESSIONDATA);
    return *_serializer;
}

void ProgressionSaveManager::SetCurrency(std::int32_t currency, bool save) {
    Serializer().Data().Currency = currency;
    // Without save, Unsaved() keeps its value, so DataManager::CatchUp does not notice the change.
    if (save) SaveData();
}

void ProgressionSaveManager::SetIncomeLevel(std::int32_t incomeLevel, bool save) {
    Serializer().Data().IncomeLevel = incomeLevel;
    if (save) SaveData();
}

void ProgressionSaveManager::SetIncomeCost(std::int32_t incomeCost, bool save) {
    Serializer().Data().IncomeCost = incomeCost;
    if (save) SaveData();
}

void ProgressionSaveManager::SetWindmillCost(std::int32_t windmillCost, bool save) {
    Serializer().Data().WindmillCost = windmillCost;
    if (save) SaveData();
}

void ProgressionSaveManager::SetSavedAt(double savedAt, bool save) {
    Serializer().Data().SavedAt = savedAt;
    if (save) SaveData();
}

void ProgressionSaveManager::SetOfflinePayout(std::int32_t offlinePayout, bool save) {
    Serializer().Data().OfflinePayout = offlinePayout;
    // The whole record is written, so an earlier SetCurrency(50, false) goes out in this same
    // write.
    if (save) SaveData();
}

}  // namespace game
