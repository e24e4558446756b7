/*
 * Picks the level to play from the place stored in level.dat and moves that place on. LoadLevel
 * reads the stored number and index, mends an index its list no longer has, and applies the
 * level's lighting. The number decides what the index refers to: a position in _allLevels while
 * the number is within that list, a position in _randomRepeatLevels after it. A success only
 * advances and saves the stored place; the next level appears when LoadLevel runs again, as
 * RestartLevel makes it do.
 */
#include "game/levels/BaseLevelController.h"

#include <stdexcept>
#include <string>

#include "engine/content/ValidationContext.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/EventManager.h"
#include "game/persistence/DataManager.h"
#include "game/util/Extension.h"

namespace game {

void BaseLevelController::Describe(engine::TypeBuilder<BaseLevelController>& type) {
    type.Base<BaseController>()
        .Field("_allLevels", &BaseLevelController::_allLevels)
        .Field("_randomRepeatLevels", &BaseLevelController::_randomRepeatLevels)
        .Field("_debugMode", &BaseLevelController::_debugMode)
        .Field("_levelSettings", &BaseLevelController::_levelSettings)
        .Field("_currentLevelNo", &BaseLevelController::_currentLevelNo)
        .Field("_levelParent", &BaseLevelController::_levelParent)
        .Method("RestartLevel", &BaseLevelController::RestartLevel)
        .Method("SkipLevel", &BaseLevelController::SkipLevel)
        .Validate([](const BaseLevelController& c, engine::ValidationContext& v) {
            // The sequence needs a first level, and a repeat list to go on past the last one.
            if (c._allLevels.empty()) v.Error("_allLevels", "needs at least one level");
            if (c._randomRepeatLevels.empty()) v.Error("_randomRepeatLevels", "needs at least one level to repeat");
            // Empty slots are reported one by one under their own index, so a single validation
            // shows them all.
            for (std::size_t i = 0; i < c._allLevels.size(); ++i)
                if (!c._allLevels[i]) v.Error("_allLevels/" + std::to_string(i), "names no level");
            for (std::size_t i = 0; i < c._randomRepeatLevels.size(); ++i)
                if (!c._randomRepeatLevels[i]) v.Error("_randomRepeatLevels/" + std::to_string(i), "names no level");
        });
}

const LevelSettings& BaseLevelController::CurrentLevelSettings() const {
    if (!_levelSettings) throw std::logic_error("BaseLevelController: no level has been chosen yet");
    return *_levelSettings;
}

// Chooses the list as GetLevelContent does, but mends and saves nothing. With 5 authored levels,
// number 5 gives 4 >= 5, which is false, and reads _allLevels; number 6 reads the repeat list.
const LevelSettings* BaseLevelController::StoredLevelSettings() const {
    LevelSaveManager& levels = ControllerHub::Get<DataManager>().LevelSaveManager();
    const bool repeating = levels.CurrentLevelNo() - 1 >= static_cast<int>(_allLevels.size());
    const auto& list = repeating ? _randomRepeatLevels : _allLevels;
    const int index = levels.CurrentLevelIndex();
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].Get();
}

// LoadLevel is virtual, so a derived class's loading steps run from here too.
void BaseLevelController::Init() { LoadLevel(); }

void BaseLevelController::AddListeners(EventListeners& listeners) {
    BaseController::AddListeners(listeners);
    listeners.Add(EventManager::LevelSuccessEvent, &BaseLevelController::OnLevelSuccess);
}

// In debug mode the level already held in _levelSettings is played, and the stored place is
// neither read nor mended. The lighting step throws if no level is set.
void BaseLevelController::LoadLevel() {
    if (!_debugMode) _levelSettings = GetLevelContent();
    UpdateLightingSettings();
}

engine::AssetRef<LevelSettings> BaseLevelController::GetLevelContent() {
    LevelSaveManager& levels = ControllerHub::Get<DataManager>().LevelSaveManager();
    _currentLevelNo = levels.CurrentLevelNo();
    const bool repeating = _currentLevelNo - 1 >= static_cast<int>(_allLevels.size());
    const auto& list = repeating ? _randomRepeatLevels : _allLevels;
    const char* listName = repeating ? "_randomRepeatLevels" : "_allLevels";
    // As a designer knows the lists.
    const char* listWords = repeating ? "the repeat levels" : "the level list";
    if (list.empty()) throw std::out_of_range(std::string("BaseLevelController: ") + listName + " is empty");
    // Has to run before the index is used. It brings an outside index back to 0, and the check for
    // an empty list above is what makes 0 a valid position.
    MendStoredIndices(levels, static_cast<int>(list.size()), listWords);
    return list[static_cast<std::size_t>(levels.CurrentLevelIndex())];
}

// The index is judged against the list in play, the repeat entries against _randomRepeatLevels
// whichever list that is. With 3 repeat levels, stored entries 2, 5, 0 become 2, 0 and one is
// counted as dropped. A save that fits is not written again.
void BaseLevelController::MendStoredIndices(LevelSaveManager& levels, int listSize, const char* listWords) {
    const int index = levels.CurrentLevelIndex();
    const auto outOfRepeatRange = [this](std::int32_t i) {
        return i < 0 || i >= static_cast<int>(_randomRepeatLevels.size());
    };
    std::vector<std::int32_t> repeat = levels.LevelIndicesToRepeat();
    const auto dropped = std::erase_if(repeat, outOfRepeatRange);
    const bool indexOutside = index < 0 || index >= listSize;
    if (!indexOutside && dropped == 0) return;
    // The content changed since the save: start the list over and keep only the repeat
    // entries it still has, stored at once so the next level follows on from here.
    std::string warning = "level.dat: ";
    if (indexOutside)
        warning += std::string("the saved level is outside ") + listWords + " (" + std::to_string(listSize) +
                   " levels); playing the first of them";
    if (dropped > 0)
        warning += std::string(indexOutside ? "; " : "") + "dropped " + std::to_string(dropped) +
                   " saved repeat entries outside the repeat levels (" + std::to_string(_randomRepeatLevels.size()) +
                   " levels)";
    engine::Log::Warning(warning);
    if (indexOutside) levels.SetCurrentLevelIndex(0, false);
    levels.SetLevelIndicesToRepeat(std::move(repeat), false);
    levels.SaveData();
}

// Finds the next index while the old number still stands, then raises the number and saves once.
// With 5 authored levels, number 4 steps the index from 3 to 4; number 5 takes a repeat entry and
// becomes 6, the first number for which GetLevelContent reads the repeat list.
void BaseLevelController::IncreaseLevelNo() {
    LevelSaveManager& levels = ControllerHub::Get<DataManager>().LevelSaveManager();
    const int authored = static_cast<int>(_allLevels.size());
    if (levels.CurrentLevelNo() < authored) {
        levels.SetCurrentLevelIndex(levels.CurrentLevelIndex() + 1, false);
    } else {
        std::vector<std::int32_t> repeat = levels.LevelIndicesToRepeat();
        // An empty stored list means the last pass is used up. A new pass holds each repeat
        // position once before shuffling, so no position comes back within a pass, though the last
        // of one pass may equal the first of the next.
        if (repeat.empty()) {
            for (int i = 0; i < static_cast<int>(_randomRepeatLevels.size()); ++i) repeat.push_back(i);
            Extension::Shuffle(repeat);
        }
        if (repeat.empty())
            throw std::out_of_range("BaseLevelController: _randomRepeatLevels is empty; no level follows the last one");
        // The entry is taken off the list as it is chosen, so the save holds what is left of the
        // pass and a later session carries on from there.
        levels.SetCurrentLevelIndex(repeat.front(), false);
        repeat.erase(repeat.begin());
        levels.SetLevelIndicesToRepeat(std::move(repeat), false);
    }
    levels.SetCurrentLevelNo(levels.CurrentLevelNo() + 1, false);
    levels.SaveData();
}

engine::Transform* BaseLevelController::LevelParent() const {
    engine::Transform* parent = _levelParent.Get();
    if (!parent) throw std::logic_error("BaseLevelController: _levelParent is not set");
    return parent;
}

void BaseLevelController::OnLevelSuccess() { IncreaseLevelNo(); }

// The reset goes first: a loading override may add new copies to _destroyOnResetList, and a reset
// after that would destroy them.
void BaseLevelController::RestartLevel() {
    ResetLevel();
    LoadLevel();
}

// Advances the stored place directly, without raising LevelSuccessEvent or calling OnLevelSuccess.
void BaseLevelController::SkipLevel() {
    ResetLevel();
    IncreaseLevelNo();
    LoadLevel();
}

// Entries whose object is already gone read as null and are passed over. An entry for a component
// takes its whole GameObject with it.
void BaseLevelController::ResetLevel() {
    for (const auto& entry : _destroyOnResetList) {
        engine::Object* object = entry.Get();
        if (!object) continue;
        if (auto* gameObject = dynamic_cast<engine::GameObject*>(object))
            GetWorld().Destroy(*gameObject);
        else if (auto* component = dynamic_cast<engine::Component*>(object))
            GetWorld().Destroy(component->GetGameObject());
    }
    // Emptied before the event goes out, so copies that a LevelResetEvent listener makes are kept
    // for the next reset instead of being forgotten here.
    _destroyOnResetList.clear();
    EventManager::LevelResetEvent.Raise();
}

void BaseLevelController::UpdateLightingSettings() {
    const LevelSettings& settings = CurrentLevelSettings();
    if (!settings.LightingSettings)
        throw std::logic_error("LevelSettings '" + settings.Path() + "': no LightingSettings");
    settings.LightingSettings->ApplyTo(GetWorld().Get<engine::RenderSettings>());
}

}  // namespace game
