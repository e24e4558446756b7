#include "game/persistence/DataManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Preferences.h"
#include "engine/io/SaveStatus.h"
#include "game/util/Consts.h"

namespace game {

void DataManager::Describe(engine::TypeBuilder<DataManager>& type) {
    type.Base<BaseController>().Component().Method("ClearAllData", &DataManager::ClearAllData);
}

void DataManager::OnAttached() {
    const SaveLocation location{GetWorld().DataFolderPath(), &GetWorld().StampClock(),
                                &GetWorld().Get<engine::SaveStatus>()};
    _levelSaveManager.SetLocation(location);
    _progressionSaveManager.SetLocation(location);
}

void DataManager::Init() {
    auto& prefs = GetWorld().Prefs();
    if (prefs.GetInt(FirstSessionKey, 1) != 0) {
        // Reset before marking the first run done: a reset that fails is tried again next
        // time, unless a later save of this run lands (CatchUp).
        ClearAllData();
        _firstRunPending = true;
        MarkFirstRunDone();
    }
    _levelSaveManager.Init(Consts::FileNames::LEVELDATA);
    _progressionSaveManager.Init(Consts::FileNames::PROGRESSIONDATA);
    FinishCutLevelChange();
}

void DataManager::MarkFirstRunDone() {
    if (!_firstRunPending || _levelSaveManager.Unsaved() || _progressionSaveManager.Unsaved()) return;
    GetWorld().Prefs().SetInt(FirstSessionKey, 0);
    _firstRunPending = false;
}

void DataManager::BeginLevelChange(std::int32_t levelNo) { GetWorld().Prefs().SetInt(LevelChangeKey, levelNo); }

void DataManager::EndLevelChange() {
    // The mark stays while the change is on the disk only in part.
    if (!_clearPending) GetWorld().Prefs().DeleteKey(LevelChangeKey);
}

void DataManager::ClearProgressionOfLevelChange() {
    if (_levelSaveManager.Unsaved()) {
        _progressionSaveManager.Serializer().SetData(ProgressionSaveData{});
        _clearPending = true;
        return;
    }
    _progressionSaveManager.ClearData();
}

void DataManager::WriteProgressionClear() {
    _progressionSaveManager.SaveData();
    if (_progressionSaveManager.Unsaved()) return;
    _clearPending = false;
    EndLevelChange();
}

bool DataManager::CatchUp() {
    if (_levelSaveManager.Unsaved()) _levelSaveManager.SaveData();
    if (_levelSaveManager.Unsaved()) return false;
    if (_clearPending) WriteProgressionClear();
    GetWorld().Prefs().WriteUnsaved();
    MarkFirstRunDone();
    return true;
}

void DataManager::FinishCutLevelChange() {
    auto& prefs = GetWorld().Prefs();
    if (!prefs.HasKey(LevelChangeKey)) return;
    const std::int32_t levelNo = prefs.GetInt(LevelChangeKey, 0);
    // Cut before level.dat moved on, the finished level is simply still there to be taken;
    // cut after progression.dat was cleared, only the mark is left.
    const bool cleared = _progressionSaveManager.Serializer().Data() == ProgressionSaveData{};
    if (_levelSaveManager.CurrentLevelNo() == levelNo && !cleared) {
        engine::Log::Warning(fmt::format(
            "{}: the change to level {} was cut short; cleared it for that level",
            engine::DataFolder::PathOf(GetWorld().DataFolderPath(), Consts::FileNames::PROGRESSIONDATA), levelNo));
        _progressionSaveManager.ClearData();
    }
    EndLevelChange();
}

void DataManager::ClearAllData() {
    _levelSaveManager.ClearData();
    _progressionSaveManager.ClearData();
}

}  // namespace game
