// BaseLevelController: which level is played. The authored levels come first, in order;
// after the last one, levels are drawn from the repeat list in shuffled passes while the
// level number keeps counting. It applies the level's lighting, creates level content
// that the next reset removes, and resets, restarts or skips levels. Where the player
// stands lives in level.dat.
// Depends on: BaseController, EventManager, DataManager (LevelSaveManager), LevelSettings,
// engine/content (AssetRef, TemplateRef), engine/render (RenderSettings).
#pragma once
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/TemplateRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/frame/BaseController.h"
#include "game/levels/LevelSettings.h"

namespace game {

class LevelSaveManager;

class BaseLevelController : public BaseController {
public:
    int CurrentLevelNo() const { return _currentLevelNo; }
    // The levels played in order, and the ones drawn at random after them.
    int AuthoredLevelCount() const { return static_cast<int>(_allLevels.size()); }
    int RepeatLevelCount() const { return static_cast<int>(_randomRepeatLevels.size()); }
    // Throws std::logic_error before a level has been chosen.
    const LevelSettings& CurrentLevelSettings() const;
    // The level the save points at: after a success, the one that follows. Null when the
    // stored place lies outside its list (the next load mends it).
    const LevelSettings* StoredLevelSettings() const;

    void Init() override;

    // A copy of `obj` under the level parent, kept for the next ResetLevel. Null when
    // the copy's root carries no T (the copy is still made and kept).
    template <class T>
    T* InstantiateAsDestroyable(const engine::TemplateRef<T>& obj);

    // Reset, then load the current level (after a success: the next one).
    virtual void RestartLevel();
    // Reset, advance the stored level, load.
    virtual void SkipLevel();

    static void Describe(engine::TypeBuilder<BaseLevelController>& type);

protected:
    void AddListeners(EventListeners& listeners) override;

    // Chooses the current level and applies its lighting.
    virtual void LoadLevel();
    virtual void OnLevelSuccess();
    // Destroys what InstantiateAsDestroyable made, then raises LevelResetEvent.
    virtual void ResetLevel();

    void UpdateLightingSettings();

    std::vector<engine::AssetRef<LevelSettings>> _allLevels;
    std::vector<engine::AssetRef<LevelSettings>> _randomRepeatLevels;
    bool _debugMode = false;
    engine::AssetRef<LevelSettings> _levelSettings;
    int _currentLevelNo = 0;
    engine::Ref<engine::Transform> _levelParent;
    std::vector<engine::Ref<engine::Object>> _destroyOnResetList;

private:
    engine::AssetRef<LevelSettings> GetLevelContent();
    // A stored index outside its list, or repeat entries outside the repeat list, are
    // mended once: the list's first level and the entries still in range are stored.
    void MendStoredIndices(LevelSaveManager& levels, int listSize, const char* listWords);
    void IncreaseLevelNo();
    engine::Transform* LevelParent() const;
};

template <class T>
T* BaseLevelController::InstantiateAsDestroyable(const engine::TemplateRef<T>& obj) {
    if (!obj) throw std::logic_error("InstantiateAsDestroyable: no template given");
    engine::GameObject& copy = obj.Get()->Instantiate(GetWorld(), LevelParent());
    _destroyOnResetList.push_back(engine::Ref<engine::Object>(&copy));
    if constexpr (std::is_same_v<T, engine::GameObject>)
        return &copy;
    else
        return copy.GetComponent<T>();
}

}  // namespace game
