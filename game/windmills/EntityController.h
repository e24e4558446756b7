// EntityController: owns the windmills of the level being played. It keeps the price of
// the next windmill, restores the saved windmills when a level is prepared, creates a
// windmill on the first free point when the player buys one, holds the one piece a
// finger has selected and passes the drag and the drop to it, forgets windmills that
// merged away, and hands its windmills and their price to the save. On level 1 it shows
// the merge tutorial once per installation, when the second windmill is bought.
//
// The level controller calls Init at every preparation, Reset after a success and
// SaveData when the level's state is written; the HUD calls PurchaseWindmill.
//
// A held piece belongs to the finger that selected it: the input raises the selection
// and then, in the same update, that finger's drag, so the first drag after a selection
// names the finger. Drags and lifts of any other finger leave the piece alone.
//
// Depends on: ListeningBehaviour, EventManager, ControllerHub, UIManager, LevelController,
// DataManager (ProgressionSaveManager), Windmill, WindmillPoint, IngameUI, Extension (Run).
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/frame/ListeningBehaviour.h"
#include "game/persistence/WindmillSaveData.h"

namespace game {

class DataManager;
class ProgressionSaveManager;
class Entity;
class IngameUI;
class LevelController;
class Windmill;
struct DragInputData;
struct UpInputData;

class EntityController : public ListeningBehaviour {
public:
    // Preference: 1 once the merge tutorial has been shown on this installation.
    static constexpr const char* MergeTutorialKey = "MergeTutorial";

    std::int32_t WindmillCost() const { return _windmillCost; }
    const std::vector<engine::Ref<Windmill>>& Windmills() const { return _windmills; }
    // The piece a finger holds now, or null.
    Entity* HeldEntity() const;

    // The windmill price and the stored windmills, at every level preparation.
    void Init();
    void PurchaseWindmill();
    // The level's windmill settings were edited while it plays (live reload): a price no
    // purchase has raised yet is the new starting price.
    void ApplyEditedSettings();
    // Every windmill makes up the steps it missed while the game was paused.
    void ChargeForIdleTime();
    // Electricity a second from all windmills at their normal speed.
    double ElectricPerSecond() const;
    // With a record: on the point of the record's Id. Without: on the first free point.
    void SpawnWindmill(const WindmillSaveData* windmillSaveData);
    void RemoveEntity(Entity& entity);
    // Forgets the windmills (after a success); their objects go with the level's.
    void Reset();
    // The windmills and their price into progression.dat, in one write with whatever
    // else the level controller has set.
    void SaveData();

    // For scenes built in code: the screen found on UIsPopulatedEvent otherwise.
    void SetIngameUI(IngameUI* ingameUI);

    static void Describe(engine::TypeBuilder<EntityController>& type);

protected:
    void AddListeners(EventListeners& listeners) override;

private:
    void InitWindmills();
    void DrawNextCost();
    bool HasFreePoint() const;
    void ShowMergeTutorialOnce();
    void OnControllersPopulated();
    void OnUIsPopulated();
    void OnDragInput(const DragInputData& eventData);
    void OnUpInput(const UpInputData& upInputData);
    void OnEntityHoldInput(Entity& entity);
    // A piece is held and `fingerId` holds it (the first finger heard after the selection).
    bool IsHoldingFinger(int fingerId);
    ProgressionSaveManager& Progression() const;

    engine::Ref<LevelController> _levelController;
    engine::Ref<DataManager> _dataManager;
    engine::Ref<Entity> _entity;
    std::optional<int> _entityFinger;  // the finger holding _entity, once heard
    std::int32_t _windmillCost = 0;
    // The price is still the settings' starting one: nothing bought, nothing restored.
    bool _startingCost = false;
    std::vector<engine::Ref<Windmill>> _windmills;
    engine::Ref<IngameUI> _ingameUI;
};

}  // namespace game
