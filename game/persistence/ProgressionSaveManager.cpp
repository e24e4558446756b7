#include "game/persistence/ProgressionSaveManager.h"

#include "game/util/Consts.h"

JsonSerializer<ProgressionSaveData>& ProgressionSaveManager::Serializer() {
    if (!_serializer) Init(Consts::FileNames::PROGRESSIONDATA);
    return *_serializer;
}

void ProgressionSaveManager::SaveCurrency(std::int32_t currency) {
    Serializer().Data().Currency = currency;
    SaveData();
}

void ProgressionSaveManager::SaveIncomeLevel(std::int32_t incomeLevel) {
    Serializer().Data().IncomeLevel = incomeLevel;
    SaveData();
}

void ProgressionSaveManager::SaveIncomeCost(std::int32_t incomeCost) {
    Serializer().Data().IncomeCost = incomeCost;
    SaveData();
}

void ProgressionSaveManager::SaveWindmillCost(std::int32_t windmillCost) {
    Serializer().Data().WindmillCost = windmillCost;
    SaveData();
}
