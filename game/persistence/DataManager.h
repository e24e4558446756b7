// DataManager: the controller of the save files. It owns the two save managers,
// points them at its world's data folder, and on the first run of the game
// resets both files before opening them.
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

    ::LevelSaveManager& LevelSaveManager() { return _levelSaveManager; }
    ::ProgressionSaveManager& ProgressionSaveManager() { return _progressionSaveManager; }

    static void Describe(engine::TypeBuilder<DataManager>& type);

    // First run: reset both files. Then open both.
    void Init() override;
    // Resets both files to their defaults.
    void ClearAllData();

protected:
    void OnAttached() override;

private:
    ::LevelSaveManager _levelSaveManager;
    ::ProgressionSaveManager _progressionSaveManager;
};
