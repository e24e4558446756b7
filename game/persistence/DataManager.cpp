#include "game/persistence/DataManager.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "game/util/Consts.h"

void DataManager::Describe(engine::TypeBuilder<DataManager>& type) {
    type.Base<BaseController>().Component().Method("ClearAllData", &DataManager::ClearAllData);
}

void DataManager::OnAttached() {
    const SaveLocation location{GetWorld().DataFolderPath(), &GetWorld().GetWallClock()};
    _levelSaveManager.SetLocation(location);
    _progressionSaveManager.SetLocation(location);
}

void DataManager::Init() {
    auto& prefs = GetWorld().Prefs();
    if (prefs.GetInt(FirstSessionKey, 1) != 0) {
        // Reset before marking the first run done: a reset that fails is tried again next time.
        ClearAllData();
        prefs.SetInt(FirstSessionKey, 0);
    }
    _levelSaveManager.Init(Consts::FileNames::LEVELDATA);
    _progressionSaveManager.Init(Consts::FileNames::PROGRESSIONDATA);
}

void DataManager::ClearAllData() {
    _levelSaveManager.ClearData();
    _progressionSaveManager.ClearData();
}
