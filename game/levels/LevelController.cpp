#include "game/levels/LevelController.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/charging/Charger.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/EventManager.h"
#include "game/frame/FeedbackEvents.h"
#include "game/persistence/DataManager.h"
#include "game/util/Saturate.h"
#include "game/windmills/EntityController.h"

namespace {

template <class T>
const T& Required(const engine::AssetRef<T>& asset, const LevelSettings& level, const char* field) {
    if (!asset) throw std::logic_error("LevelSettings '" + level.Path() + "': no " + field);
    return *asset;
}

}  // namespace

void LevelController::Describe(engine::TypeBuilder<LevelController>& type) {
    type.Base<BaseLevelController>()
        .Component()
        .Field("_entityController", &LevelController::_entityController)
        .Method("PurchaseIncome", &LevelController::PurchaseIncome);
}

const ::WindmillSettings& LevelController::WindmillSettings() const {
    return Required(Settings().WindmillSettings, Settings(), "WindmillSettings");
}
const ::ChargerSettings& LevelController::ChargerSettings() const {
    return Required(Settings().ChargerSettings, Settings(), "ChargerSettings");
}
const ::IncomeSettings& LevelController::IncomeSettings() const {
    return Required(Settings().IncomeSettings, Settings(), "IncomeSettings");
}
const ::CarSettings& LevelController::CarSettings() const {
    return Required(Settings().CarSettings, Settings(), "CarSettings");
}

::EntityController& LevelController::EntityController() const {
    ::EntityController* entities = _entityController.Get();
    if (!entities) throw std::logic_error("LevelController: _entityController is not set");
    return *entities;
}

void LevelController::AddListeners(EventListeners& listeners) {
    BaseLevelController::AddListeners(listeners);
    listeners.Add(EventManager::ControllersPopulatedEvent, &LevelController::OnControllersPopulated);
}

void LevelController::OnControllersPopulated() { _dataManager = &ControllerHub::Get<DataManager>(); }

DataManager& LevelController::Data() const {
    DataManager* data = _dataManager.Get();
    if (!data) throw std::logic_error("LevelController: no DataManager (ControllersPopulatedEvent not heard yet)");
    return *data;
}

void LevelController::LoadLevel() {
    BaseLevelController::LoadLevel();
    PrepareLevel();
}

void LevelController::PrepareLevel() {
    _levelFinished = false;
    const LevelSettings& level = Settings();
    ::LevelFacade* facade = InstantiateAsDestroyable(level.LevelFacade);
    if (!facade) throw std::logic_error("LevelSettings '" + level.Path() + "': the LevelFacade template's root has no LevelFacade");
    _levelFacade = facade;

    ProgressionSaveManager& progression = Data().ProgressionSaveManager();
    _currency = progression.Currency();
    if (_currency < 0) _currency = level.InitialCurrency;
    _incomeLevel = progression.IncomeLevel();
    // A price the save could not keep (below 0) starts over.
    _incomeCost = _incomeLevel != 0 && progression.IncomeCost() >= 0 ? progression.IncomeCost() : IncomeSettings().InitialPurchaseCost;
    EventManager::IncomeCostChangedEvent.Raise();
    InitChargers();
    // The next station is chosen before the windmills are restored: a windmill takes its
    // station once, when it is made, and one restored while none was open (stored records
    // that stop short of the station being filled) would stand idle until touched.
    InitNextCharger();
    EntityController().Init();
    EventManager::LevelLoadedEvent.Raise();
    EventManager::LevelStartEvent.Raise();
}

void LevelController::InitChargers() {
    const auto& chargers = _levelFacade->Chargers;
    for (const auto& charger : chargers) charger->Init();
    for (const ChargerSaveData& record : Data().ProgressionSaveManager().Chargers()) {
        // A record of another level's stations (content changed since the save) fits none of these.
        if (record.Id < 0 || record.Id >= static_cast<int>(chargers.size())) {
            engine::Log::Warning("progression.dat: the saved station " + std::to_string(record.Id) + " is not one of the level's " +
                                 std::to_string(chargers.size()) + " stations; skipped");
            continue;
        }
        Charger& charger = *chargers[static_cast<std::size_t>(record.Id)];
        ChargerSaveData loaded = record;
        // Charging stops at the capacity, so no save holds more; the level's capacity may have shrunk since.
        if (loaded.ChargedAmount > charger.ChargeCapacity()) {
            engine::Log::Warning("progression.dat: the saved station " + std::to_string(record.Id) + " holds more than its capacity " +
                                 std::to_string(static_cast<int>(charger.ChargeCapacity())) + "; filled to it");
            loaded.ChargedAmount = charger.ChargeCapacity();
        }
        charger.LoadData(loaded);
    }
}

void LevelController::InitNextCharger() {
    for (const auto& charger : _levelFacade->Chargers) {
        if (charger->ChargedAmount() < charger->ChargeCapacity()) {
            charger->SetNext();
            return;
        }
    }
}

Charger* LevelController::GetCharger() const {
    ::LevelFacade* facade = _levelFacade.Get();
    if (!facade) return nullptr;
    for (const auto& ref : facade->Chargers) {
        Charger* charger = ref.Get();
        if (charger && charger->IsUnlocked() && charger->ChargedAmount() < charger->ChargeCapacity()) return charger;
    }
    return nullptr;
}

void LevelController::UnlockNextCharger(std::int32_t previousChargerId) {
    const auto& chargers = _levelFacade->Chargers;
    if (previousChargerId < static_cast<int>(chargers.size()) - 1)
        chargers[static_cast<std::size_t>(previousChargerId + 1)]->SetNext();
}

bool LevelController::Purchase(std::int32_t currencyCost) {
    if (_currency < currencyCost) return false;
    _currency -= currencyCost;
    EventManager::CurrencyChangedEvent.Raise();
    return true;
}

void LevelController::GainCurrency() { AddCurrency(GetChargeIncome()); }

void LevelController::AddCurrency(std::int32_t amount) {
    _currency = SaturateToInt32(static_cast<double>(_currency) + amount);
    EventManager::CurrencyChangedEvent.Raise();
}

std::int32_t LevelController::GetChargeIncome() const {
    const ::IncomeSettings& income = IncomeSettings();
    float f = static_cast<float>(income.InitialChargeIncome);
    for (int i = 0; i < _incomeLevel; ++i) f = f * income.IncomeMultiplier;
    return SaturateToInt32(f);
}

void LevelController::PurchaseIncome() {
    if (!Purchase(_incomeCost)) return;
    FeedbackEvents::PurchasedEvent.Raise(BuyButtonKind::Income);
    _incomeLevel += 1;
    const glm::vec2 range = IncomeSettings().PurchaseCostMultiplier;
    const float r = GetWorld().GetRandom().Range(range.x, range.y);
    _incomeCost = SaturateToInt32(r * static_cast<float>(_incomeCost));
    EventManager::IncomeCostChangedEvent.Raise();
}

bool LevelController::CheckNextLevelRequirements() const {
    if (::LevelFacade* facade = _levelFacade.Get())
        for (const auto& charger : facade->Chargers)
            if (charger->ChargedAmount() < charger->ChargeCapacity()) return false;
    return _currency >= Settings().TargetCurrency;
}

void LevelController::OnLevelSuccess() {
    Data().BeginLevelChange(Data().LevelSaveManager().CurrentLevelNo() + 1);
    BaseLevelController::OnLevelSuccess();
    EntityController().Reset();
    Data().ClearProgressionOfLevelChange();
    Data().EndLevelChange();
    _levelFinished = true;
}

void LevelController::SaveData() {
    if (!_dataManager) return;
    // What an earlier save could not write goes first; progression.dat never runs ahead of level.dat.
    if (!Data().CatchUp()) return;
    // The finished level's state would otherwise become the next level's start.
    if (!_levelFacade || _levelFinished) return;
    ProgressionSaveManager& progression = Data().ProgressionSaveManager();
    progression.SetCurrency(_currency, false);
    progression.SetIncomeLevel(_incomeLevel, false);
    progression.SetIncomeCost(_incomeCost, false);
    progression.SetChargers(_levelFacade->Chargers, false);
    // Stores the windmills and writes the file, once, with every field above.
    if (::EntityController* entities = _entityController.Get())
        entities->SaveData();
    else
        progression.SaveData();
}

void LevelController::OnApplicationPause(bool paused) {
    if (paused) SaveData();
}

void LevelController::OnApplicationQuit() { SaveData(); }

void LevelController::OnDestroy() { SaveData(); }
