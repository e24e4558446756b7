// DataManager: the controller of the save files. It owns the two save managers,
// points them at its world's data folder, and on the first run of the game
// resets both files before opening them.
//
// A level change writes level.dat, then clears progression.dat: two files, so a crash
// between the writes would start the next level from the finished one's progression.
// The change is marked in the preferences while it runs; a start that finds the mark
// with level.dat already on the new level clears progression.dat as the change would have.
//
// A write that fails (a full disk, a read-only folder) leaves the file as it was and the
// record in memory; SaveStatus tells the player, and CatchUp writes it at the next save
// point. progression.dat is never written ahead of level.dat: while a level change cannot
// reach level.dat, the finished level's progression stays on the disk beside it.
// Depends on the world's data folder, preferences, stamp clock and SaveStatus.
#pragma once

#include "game/frame/BaseController.h"
#include "game/persistence/LevelSaveManager.h"
#include "game/persistence/ProgressionSaveManager.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class DataManager : public BaseController {
public:
    // Preferences key; absent means this is the first run.
    static constexpr const char* FirstSessionKey = "FirstSession";
    // Preferences key: the level number a level change is moving to, while it runs.
    static constexpr const char* LevelChangeKey = "LevelChangeTo";

    game::LevelSaveManager& LevelSaveManager() { return _levelSaveManager; }
    game::ProgressionSaveManager& ProgressionSaveManager() { return _progressionSaveManager; }

    static void Describe(engine::TypeBuilder<DataManager>& type);

    // First run: reset both files. Then open both, and finish a level change cut short.
    void Init() override;
    // Resets both files to their defaults.
    void ClearAllData();
    // Bracket the writes of a level change to `levelNo`.
    void BeginLevelChange(std::int32_t levelNo);
    void EndLevelChange();
    // A level change's clear of progression.dat: written now, or, while level.dat lags
    // behind, in memory only until CatchUp writes both in order.
    void ClearProgressionOfLevelChange();
    // Writes what earlier failures left unwritten, level.dat first. False while level.dat
    // still cannot be written: progression.dat must then not be written either.
    bool CatchUp();

protected:
    void OnAttached() override;

private:
    void FinishCutLevelChange();

    void WriteProgressionClear();
    void MarkFirstRunDone();

    game::LevelSaveManager _levelSaveManager;
    game::ProgressionSaveManager _progressionSaveManager;
    // A level change whose clear of progression.dat waits for level.dat.
    bool _clearPending = false;
    // The first run's reset did not reach the disk yet: the run is not marked done.
    bool _firstRunPending = false;
};

}  // namespace game
