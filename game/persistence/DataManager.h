// DataManager: the controller of the save files. It owns the two save managers,
// points them at its world's data folder, and on the first run of the game
// resets both files before opening them.
//
// A level change writes level.dat, then clears progression.dat: two files, so a crash
// between the writes would start the next level from the finished one's progression.
// The change is marked in the preferences while it runs; a start that finds the mark
// with level.dat already on the new level clears progression.dat as the change would have.
// Depends on the world's data folder, preferences and wall clock.
#pragma once

#include "game/frame/BaseController.h"
#include "game/persistence/LevelSaveManager.h"
#include "game/persistence/ProgressionSaveManager.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class DataManager : public BaseController {
public:
    // Preferences key; absent means this is the first run.
    static constexpr const char* FirstSessionKey = "FirstSession";
    // Preferences key: the level number a level change is moving to, while it runs.
    static constexpr const char* LevelChangeKey = "LevelChangeTo";

    ::LevelSaveManager& LevelSaveManager() { return _levelSaveManager; }
    ::ProgressionSaveManager& ProgressionSaveManager() { return _progressionSaveManager; }

    static void Describe(engine::TypeBuilder<DataManager>& type);

    // First run: reset both files. Then open both, and finish a level change cut short.
    void Init() override;
    // Resets both files to their defaults.
    void ClearAllData();
    // Bracket the writes of a level change to `levelNo`.
    void BeginLevelChange(std::int32_t levelNo);
    void EndLevelChange();

protected:
    void OnAttached() override;

private:
    void FinishCutLevelChange();

    ::LevelSaveManager _levelSaveManager;
    ::ProgressionSaveManager _progressionSaveManager;
};
