#include "game/windmills/EntityController.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/EventManager.h"
#include "game/frame/FeedbackEvents.h"
#include "game/frame/UIManager.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelFacade.h"
#include "game/levels/WindmillSettings.h"
#include "game/persistence/DataManager.h"
#include "game/screens/IngameUI.h"
#include "game/util/Extension.h"
#include "game/util/Saturate.h"
#include "game/windmills/Windmill.h"
#include "game/windmills/WindmillPoint.h"

namespace game {

void EntityController::AddListeners(EventListeners& listeners) {
    listeners.Add(EventManager::ControllersPopulatedEvent, &EntityController::OnControllersPopulated);
    listeners.Add(EventManager::UIsPopulatedEvent, &EntityController::OnUIsPopulated);
    listeners.Add(EventManager::DragInputEvent, &EntityController::OnDragInput);
    listeners.Add(EventManager::UpInputEvent, &EntityController::OnUpInput);
    listeners.Add(EventManager::EntityHoldInputEvent, &EntityController::OnEntityHoldInput);
}

void EntityController::OnControllersPopulated() {
    _levelController = &ControllerHub::Get<LevelController>();
    _dataManager = &ControllerHub::Get<DataManager>();
}

ProgressionSaveManager& EntityController::Progression() const {
    DataManager* data = _dataManager.Get();
    if (!data) throw std::logic_error("EntityController: no DataManager (ControllersPopulatedEvent not heard yet)");
    return data->ProgressionSaveManager();
}

void EntityController::OnUIsPopulated() { _ingameUI = &UIManager::Get<IngameUI>(); }

Entity* EntityController::HeldEntity() const { return _entity.Get(); }

void EntityController::SetIngameUI(IngameUI* ingameUI) { _ingameUI = ingameUI; }

// --- level preparation ----------------------------------------------------------------

void EntityController::Init() {
    // Every preparation builds the board anew. After a restart without a win the list
    // still names the windmills of the level being reset, which go with its objects;
    // kept, they would be saved as gone and counted against the free points.
    _windmills.clear();
    ProgressionSaveManager& progression = Progression();
    const std::int32_t stored = progression.WindmillCost();
    _startingCost = stored == -1 && progression.Windmills().empty();
    if (stored == -1) {
        // Nothing stored: the price as if every level of every windmill had been bought.
        // The levels as the windmills come back (clamped), so an edited save neither
        // overflows the sum nor draws billions of factors.
        const game::WindmillSettings& settings = _levelController->WindmillSettings();
        _windmillCost = settings.InitialPurchaseCost;
        std::int64_t levels = 0;
        for (const WindmillSaveData& record : progression.Windmills())
            levels = std::min<std::int64_t>(levels + settings.ClampLevel(record.Level),
                                            std::numeric_limits<std::int32_t>::max());
        for (std::int64_t i = 0; i < levels; ++i) DrawNextCost();
    } else {
        _windmillCost = stored;
    }
    EventManager::WindmillCostChangedEvent.Raise();
    InitWindmills();
    // A restart without a win leaves the button as the full board left it: a board with
    // room is buyable again.
    if (HasFreePoint())
        if (IngameUI* ui = _ingameUI.Get()) ui->EnableWindmillButton();
}

bool EntityController::HasFreePoint() const {
    game::LevelFacade* facade = _levelController->LevelFacade();
    return facade && std::any_of(facade->WindmillPoints.begin(), facade->WindmillPoints.end(),
                                 [](const engine::Ref<WindmillPoint>& p) { return p && !p->Windmill; });
}

void EntityController::InitWindmills() {
    // A copy: the records belong to the save manager, and spawning reads settings only.
    const std::vector<WindmillSaveData> records = Progression().Windmills();
    for (const WindmillSaveData& record : records) SpawnWindmill(&record);
}

void EntityController::DrawNextCost() {
    const glm::vec2 range = _levelController->WindmillSettings().PurchaseCostMultiplier;
    const float factor = GetWorld().GetRandom().Range(range.x, range.y);
    _windmillCost = SaturateToInt32(factor * static_cast<float>(_windmillCost));
}

// --- windmills --------------------------------------------------------------------------

void EntityController::SpawnWindmill(const WindmillSaveData* windmillSaveData) {
    game::LevelFacade* facade = _levelController->LevelFacade();
    if (!facade) throw std::logic_error("EntityController::SpawnWindmill: no level is prepared");
    WindmillPoint* point = nullptr;
    for (const engine::Ref<WindmillPoint>& ref : facade->WindmillPoints) {
        WindmillPoint* candidate = ref.Get();
        if (!candidate) continue;
        if (windmillSaveData ? candidate->Id == windmillSaveData->Id : !candidate->Windmill) {
            point = candidate;
            break;
        }
    }
    if (!point) return;  // a record whose point is gone is dropped; a full board makes nothing

    Windmill* windmill =
        _levelController->InstantiateAsDestroyable(_levelController->WindmillSettings().WindmillTemplate);
    if (!windmill) throw std::logic_error("EntityController: the WindmillTemplate's root has no Windmill");
    windmill->Init();
    if (windmillSaveData)
        windmill->LoadData(*windmillSaveData);
    else
        windmill->SetId(point->Id);

    engine::Transform& transform = windmill->GetTransform();
    transform.SetParent(&point->GetTransform(), true);
    transform.SetLocalPosition({0, 0, 0});
    transform.SetRotation(glm::quat(1, 0, 0, 0));
    engine::GameObject& object = windmill->GetGameObject();
    object.SetName(object.Name() + fmt::format("_{0}", windmill->Id()));

    windmill->StartGenerating();
    point->Windmill = windmill;
    _windmills.emplace_back(windmill);
    if (_windmills.size() == facade->WindmillPoints.size())
        if (IngameUI* ui = _ingameUI.Get()) ui->DisableWindmillButton();
}

void EntityController::PurchaseWindmill() {
    // No free point: nothing to buy, so the price is not taken.
    if (!HasFreePoint()) return;
    if (!_levelController->Purchase(_windmillCost)) return;
    SpawnWindmill(nullptr);
    FeedbackEvents::PurchasedEvent.Raise(BuyButtonKind::Windmill);
    _startingCost = false;
    DrawNextCost();
    EventManager::WindmillCostChangedEvent.Raise();
    ShowMergeTutorialOnce();
}

void EntityController::ApplyEditedSettings() {
    if (!_startingCost) return;
    _windmillCost = _levelController->WindmillSettings().InitialPurchaseCost;
    EventManager::WindmillCostChangedEvent.Raise();
}

void EntityController::ShowMergeTutorialOnce() {
    engine::Preferences& prefs = GetWorld().Prefs();
    if (_windmills.size() != 2 || _levelController->CurrentLevelNo() != 1 || prefs.GetInt(MergeTutorialKey, 0) != 0)
        return;
    prefs.SetInt(MergeTutorialKey, 1);
    if (engine::GameObject* tutorial = _levelController->LevelFacade()->MergeTutorial.Get()) tutorial->SetActive(true);
    engine::Ref<LevelController> levels = _levelController;
    Extension::Run(*this, _levelController->CurrentLevelSettings().MergeTutorialShowDuration, [levels] {
        // The level live by then, which may not be the one that showed it.
        if (!levels) return;
        if (game::LevelFacade* facade = levels->LevelFacade())
            if (engine::GameObject* tutorial = facade->MergeTutorial.Get()) tutorial->SetActive(false);
    });
}

void EntityController::RemoveEntity(Entity& entity) {
    auto* windmill = dynamic_cast<Windmill*>(&entity);
    if (!windmill) return;
    std::erase_if(_windmills, [windmill](const engine::Ref<Windmill>& w) { return w.Get() == windmill; });
    if (IngameUI* ui = _ingameUI.Get()) ui->EnableWindmillButton();
}

void EntityController::Reset() { _windmills.clear(); }

void EntityController::SaveData() {
    ProgressionSaveManager& progression = Progression();
    progression.SetWindmillCost(_windmillCost, false);
    progression.SaveWindmills(_windmills);
}

// --- input ------------------------------------------------------------------------------

void EntityController::OnEntityHoldInput(Entity& entity) {
    if (_entity) return;  // one piece at a time
    for (const engine::Ref<Windmill>& windmill : _windmills)
        if (windmill) windmill->SpeedReset();
    _entity = &entity;
    _entityFinger.reset();  // the selecting finger's own drag follows at once
    entity.OnHold();
}

bool EntityController::IsHoldingFinger(int fingerId) {
    if (!_entity) return false;
    if (!_entityFinger) _entityFinger = fingerId;
    return *_entityFinger == fingerId;
}

void EntityController::OnDragInput(const DragInputData& eventData) {
    if (!IsHoldingFinger(eventData.FingerId)) return;  // other fingers move nothing
    _entity->OnDrag(eventData.WorldPosition);
}

void EntityController::OnUpInput(const UpInputData& upInputData) {
    // Lifted over a screen control or not, the piece is dropped; by its own finger only.
    if (!IsHoldingFinger(upInputData.FingerId)) return;
    Entity* entity = _entity.Get();
    _entity.Reset();
    _entityFinger.reset();
    entity->OnUp();
}

void EntityController::Describe(engine::TypeBuilder<EntityController>& type) {
    type.Base<ListeningBehaviour>().Component().Method("PurchaseWindmill", &EntityController::PurchaseWindmill);
}

void EntityController::ChargeForIdleTime() {
    for (const engine::Ref<Windmill>& windmill : _windmills)
        if (Windmill* w = windmill.Get()) w->ChargeForIdleTime();
}

double EntityController::ElectricPerSecond() const {
    double total = 0;
    for (const engine::Ref<Windmill>& windmill : _windmills)
        if (Windmill* w = windmill.Get()) total += static_cast<double>(w->NormalProductionSpeed());
    return _levelController ? total * _levelController->WindmillSettings().ElectricProduction : 0;
}

}  // namespace game
