/*
 * Runs the play of one level on top of the level choice: it places the level's facade, restores
 * money, income upgrades, stations and waiting pay from the progression save, and writes them back
 * on pause, quit and destruction. LoadLevel leads into PrepareLevel, whose steps build on each
 * other, and a start and a resume both end in WelcomePlayerBack. ControllersPopulatedEvent must
 * have been heard before the first load, since Data() throws until then. A success sets
 * _levelFinished, which keeps SaveData from storing the won level until PrepareLevel clears it.
 */
#include "game/levels/LevelController.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "game/charging/Charger.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/EventManager.h"
#include "game/frame/FeedbackEvents.h"
#include "game/frame/WelcomeBackEvent.h"
#include "game/persistence/DataManager.h"
#include "game/util/Consts.h"
#include "game/util/Extension.h"
#include "game/util/Saturate.h"
#include "game/windmills/EntityController.h"
#include "game/windmills/Windmill.h"

namespace game {

namespace {

// Gives the settings getters below one way to fail: a missing asset throws with the level's path
// and the field's name, so the gap in the content can be found.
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
        .Method("PurchaseIncome", &LevelController::PurchaseIncome)
        .Method("CollectOfflinePayout", &LevelController::CollectOfflinePayout);
}

const game::WindmillSettings& LevelController::WindmillSettings() const {
    return Required(Settings().WindmillSettings, Settings(), "WindmillSettings");
}
const game::ChargerSettings& LevelController::ChargerSettings() const {
    return Required(Settings().ChargerSettings, Settings(), "ChargerSettings");
}
const game::IncomeSettings& LevelController::IncomeSettings() const {
    return Required(Settings().IncomeSettings, Settings(), "IncomeSettings");
}
const game::CarSettings& LevelController::CarSettings() const {
    return Required(Settings().CarSettings, Settings(), "CarSettings");
}

game::EntityController& LevelController::EntityController() const {
    game::EntityController* entities = _entityController.Get();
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

// The base goes first because PrepareLevel reads the settings it chooses.
void LevelController::LoadLevel() {
    BaseLevelController::LoadLevel();
    PrepareLevel();
}

void LevelController::PrepareLevel() {
    _levelFinished = false;
    _tally = {};
    _newHighestWindmill = false;
    // Start of the level's duration on the real-time clock; OnLevelSuccess subtracts it. A reload
    // starts the count again.
    _levelStartedAt = GetWorld().GetTime().RealtimeAsDouble();
    const LevelSettings& level = Settings();
    // Made through the destroy list, so the next ResetLevel removes the facade along with the
    // level. That also covers a copy whose root lacks the component and makes the next check
    // throw.
    game::LevelFacade* facade = InstantiateAsDestroyable(level.LevelFacade);
    if (!facade)
        throw std::logic_error("LevelSettings '" + level.Path() +
                               "': the LevelFacade template's root has no LevelFacade");
    _levelFacade = facade;

    ProgressionSaveManager& progression = Data().ProgressionSaveManager();
    _currency = progression.Currency();
    // A balance below 0 counts as none saved and gives the level's starting money, so a player who
    // spent down to exactly 0 keeps 0.
    if (_currency < 0) _currency = level.InitialCurrency;
    // At income level 0 the saved price is ignored, so the first price follows the level's current
    // settings even if they changed since the save.
    _incomeLevel = progression.IncomeLevel();
    // A price the save could not keep (below 0) starts over.
    _incomeCost = _incomeLevel != 0 && progression.IncomeCost() >= 0 ? progression.IncomeCost()
                                                                     : IncomeSettings().InitialPurchaseCost;
    EventManager::IncomeCostChangedEvent.Raise();
    InitChargers();
    // The next station is chosen before the windmills are restored: a windmill takes its
    // station once, when it is made, and one restored while none was open (stored records
    // that stop short of the station being filled) would stand idle until touched.
    InitNextCharger();
    // Pay left uncollected in an earlier session is carried over here, and WelcomePlayerBack adds
    // to it.
    _offlinePayout = progression.OfflinePayout();
    if (_offlinePayout < 0) {
        engine::Log::Warning("progression.dat: OfflinePayout " + std::to_string(_offlinePayout) +
                             " is negative; nothing is paid");
        _offlinePayout = 0;
    }
    // Must be taken before the EntityController's Init, in which the restored windmills catch up:
    // it holds the charge from before, which WelcomePlayerBack sets against the charge afterwards.
    std::vector<StationAway> stations = Stations();
    EntityController().Init();
    EventManager::LevelLoadedEvent.Raise();
    EventManager::LevelStartEvent.Raise();
    // Without a stored time the absence is 0 seconds; subtracting 0 would give the whole UTC count
    // as time away.
    const double savedAt = progression.SavedAt();
    WelcomePlayerBack(std::move(stations), savedAt > 0 ? UtcSeconds() - savedAt : 0);
}

double LevelController::UtcSeconds() const { return Extension::TotalSeconds(GetWorld().GetTime().UtcNow()); }

// Both amounts start as the present charge, and WelcomePlayerBack later replaces the second one.
// Null chargers are left out and a missing facade gives an empty list, so two results line up by
// position only while the facade's stations stay the same.
std::vector<StationAway> LevelController::Stations() const {
    std::vector<StationAway> stations;
    if (game::LevelFacade* facade = _levelFacade.Get())
        for (const auto& charger : facade->Chargers)
            if (charger)
                stations.push_back({charger->ChargeCapacity(), charger->ChargedAmount(), charger->ChargedAmount()});
    return stations;
}

// Expects the stations as they stood before the windmills caught up and reads them again now, so
// each pair shows what the time away charged. A long enough absence earns new pay on top of what
// is waiting. A shorter one still shows the welcome if pay is waiting, and otherwise returns
// without saving or raising anything.
void LevelController::WelcomePlayerBack(std::vector<StationAway> stations, double awaySeconds) {
    // A wall clock moved back is no time away.
    awaySeconds = std::max(0.0, awaySeconds);
    const std::vector<StationAway> now = Stations();
    for (std::size_t i = 0; i < stations.size() && i < now.size(); ++i) stations[i].after = now[i].before;
    if (awaySeconds > OfflineEarnings::WelcomeAfterSeconds) {
        const game::CarSettings& cars = CarSettings();
        const std::int32_t earned = OfflineEarnings::Payout(
            Settings().OfflineSettings.Get(), awaySeconds, stations, EntityController().ElectricPerSecond(),
            GetChargeIncome(), static_cast<double>(cars.CarEnterDuration) + cars.CarChargeDuration);
        // Added in double, because two large int32 amounts could overflow before the result is
        // brought back into range: 2000000000 and 500000000 make 2500000000 here.
        _offlinePayout = SaturateToInt32(static_cast<double>(_offlinePayout) + earned);
    } else if (_offlinePayout == 0) {
        return;
    }
    _welcomeBack = {awaySeconds, std::move(stations), _offlinePayout};
    // Saved before it is shown: the time away is used up and the pay is waiting in one write.
    SaveData();
    WelcomeBackEvent::Channel().Raise();
}

// The pay is set to 0 before the money is added, so a CurrencyChangedEvent listener that calls
// back in, or a second press, finds nothing to collect. Saving comes after both changes, so the
// file does not get the new money together with the old pay.
void LevelController::CollectOfflinePayout() {
    if (_offlinePayout <= 0) return;
    const std::int32_t payout = _offlinePayout;
    _offlinePayout = 0;
    _welcomeBack.payout = 0;
    AddCurrency(payout);
    SaveData();
}

// Brings changed settings into the running level without reloading it. Stations are matched to
// capacities by their Id, and one whose Id has no entry keeps the capacity it has.
void LevelController::ApplyEditedSettings() {
    if (!_levelFacade) return;
    UpdateLightingSettings();
    const auto& capacities = ChargerSettings().ChargerCapacities;
    for (const auto& charger : _levelFacade->Chargers)
        if (charger && charger->Id() >= 0 && charger->Id() < static_cast<int>(capacities.size()))
            charger->SetChargeCapacity(capacities[static_cast<std::size_t>(charger->Id())]);
    // Only the first price can be set anew from the settings. After a purchase the price is a
    // product of random factors, which the settings alone cannot give back.
    if (_incomeLevel == 0) {
        _incomeCost = IncomeSettings().InitialPurchaseCost;
        EventManager::IncomeCostChangedEvent.Raise();
    }
    EntityController().ApplyEditedSettings();
}

// Progress is saved first because RestartLevel rebuilds the level from that save. Each list keeps
// its length and order while its references are exchanged, so the stored level index still names
// the same position.
void LevelController::RestartWithLevels(
    const std::function<engine::AssetRef<LevelSettings>(const engine::AssetRef<LevelSettings>&)>& relink) {
    SaveData();
    for (auto& level : _allLevels) level = relink(level);
    for (auto& level : _randomRepeatLevels) level = relink(level);
    RestartLevel();
}

// Sets up the stations, then lays the saved records over them. A record's Id is used as a position
// in the facade's list, which is why it is checked against the list's size before use.
void LevelController::InitChargers() {
    const auto& chargers = _levelFacade->Chargers;
    for (const auto& charger : chargers) charger->Init();
    for (const ChargerSaveData& record : Data().ProgressionSaveManager().Chargers()) {
        // A record of another level's stations (content changed since the save) fits none of these.
        if (record.Id < 0 || record.Id >= static_cast<int>(chargers.size())) {
            engine::Log::Warning("progression.dat: the saved station " + std::to_string(record.Id) +
                                 " is not one of the level's " + std::to_string(chargers.size()) +
                                 " stations; skipped");
            continue;
        }
        Charger& charger = *chargers[static_cast<std::size_t>(record.Id)];
        // The correction is made on a copy, so the save manager's own record stays as it was. A
        // saved 120 at a capacity of 100 is loaded as 100.
        ChargerSaveData loaded = record;
        // Charging stops at the capacity, so no save holds more; the level's capacity may have shrunk since.
        if (loaded.ChargedAmount > charger.ChargeCapacity()) {
            engine::Log::Warning("progression.dat: the saved station " + std::to_string(record.Id) +
                                 " holds more than its capacity " +
                                 std::to_string(static_cast<int>(charger.ChargeCapacity())) + "; filled to it");
            loaded.ChargedAmount = charger.ChargeCapacity();
        }
        charger.LoadData(loaded);
    }
}

// The first station in list order with room left becomes the next one. When all are full, none is
// marked.
void LevelController::InitNextCharger() {
    for (const auto& charger : _levelFacade->Chargers) {
        if (charger->ChargedAmount() < charger->ChargeCapacity()) {
            charger->SetNext();
            return;
        }
    }
}

// Asks for an unlocked station as well as for room, unlike InitNextCharger. Null is an ordinary
// answer, given when no station is open or no level is placed, so callers have to expect it.
Charger* LevelController::GetCharger() const {
    game::LevelFacade* facade = _levelFacade.Get();
    if (!facade) return nullptr;
    for (const auto& ref : facade->Chargers) {
        Charger* charger = ref.Get();
        if (charger && charger->IsUnlocked() && charger->ChargedAmount() < charger->ChargeCapacity()) return charger;
    }
    return nullptr;
}

// The last station has no follower. With 4 stations, Id 2 passes 2 < 3 and marks position 3, while
// Id 3 fails the test and nothing happens.
void LevelController::UnlockNextCharger(std::int32_t previousChargerId) {
    const auto& chargers = _levelFacade->Chargers;
    if (previousChargerId < static_cast<int>(chargers.size()) - 1)
        chargers[static_cast<std::size_t>(previousChargerId) + 1]->SetNext();
}

// A cost equal to the balance is accepted and leaves 0. A refusal changes nothing and raises no
// event, so callers need the result before they hand anything over.
bool LevelController::Purchase(std::int32_t currencyCost) {
    if (_currency < currencyCost) return false;
    _currency -= currencyCost;
    EventManager::CurrencyChangedEvent.Raise();
    return true;
}

void LevelController::GainCurrency() { GainCurrency(GetChargeIncome()); }

void LevelController::GainCurrency(std::int32_t income) {
    // The won level's cars still pay until the next one starts; the tally is closed.
    if (!_levelFinished) _tally.earned += income;
    AddCurrency(income);
}

// Counts the merge twice: in the tally, which ends with the level, and in the preferences, which
// last beyond it. The record is compared before it is stored. With a stored best of 4, a merge to
// 5 sets the flag and stores 5; another merge to 5 finds 5 > 5 false and clears the flag.
void LevelController::NoteMerge(std::int32_t level) {
    _tally.merges += 1;
    _tally.highestWindmill = std::max(_tally.highestWindmill, level);
    engine::Preferences& prefs = GetWorld().Prefs();
    prefs.SetInt(Consts::PrefKeys::MERGES, prefs.GetInt(Consts::PrefKeys::MERGES, 0) + 1);
    // Level 1 is where every windmill starts: the first merge already makes a new one.
    _newHighestWindmill = level > std::max(1, prefs.GetInt(Consts::PrefKeys::HIGHEST_WINDMILL, 1));
    if (_newHighestWindmill) prefs.SetInt(Consts::PrefKeys::HIGHEST_WINDMILL, level);
}

// Adds without touching the tally, so collected offline pay does not count as earned in the level.
void LevelController::AddCurrency(std::int32_t amount) {
    _currency = SaturateToInt32(static_cast<double>(_currency) + amount);
    EventManager::CurrencyChangedEvent.Raise();
}

// Multiplies step by step in float and makes a whole number only at the end, so fractions carry
// from level to level. An initial 10 with a multiplier of 1.5 at level 2 goes 10, 15, 22.5 before
// the conversion. Level 0 gives the initial income.
std::int32_t LevelController::GetChargeIncomeAt(std::int32_t incomeLevel) const {
    const game::IncomeSettings& income = IncomeSettings();
    float f = static_cast<float>(income.InitialChargeIncome);
    for (int i = 0; i < incomeLevel; ++i) f = f * income.IncomeMultiplier;
    return SaturateToInt32(f);
}

void LevelController::PurchaseIncome() {
    if (!Purchase(_incomeCost)) return;
    // Raised while the old income level and price still stand, as is the currency event inside
    // Purchase. Listeners that need the new price wait for IncomeCostChangedEvent.
    FeedbackEvents::PurchasedEvent.Raise(BuyButtonKind::Income);
    _incomeLevel += 1;
    const glm::vec2 range = IncomeSettings().PurchaseCostMultiplier;
    const float r = GetWorld().GetRandom().Range(range.x, range.y);
    // The next price grows from the one just paid, not from the initial one: a price of 100 and a
    // drawn factor of 1.5 give 150, and the following draw starts from 150.
    _incomeCost = SaturateToInt32(r * static_cast<float>(_incomeCost));
    EventManager::IncomeCostChangedEvent.Raise();
}

// Stations and money must both be there: one station short of its capacity is enough for false,
// however high the balance.
bool LevelController::CheckNextLevelRequirements() const {
    if (game::LevelFacade* facade = _levelFacade.Get())
        for (const auto& charger : facade->Chargers)
            if (charger->ChargedAmount() < charger->ChargeCapacity()) return false;
    return _currency >= Settings().TargetCurrency;
}

void LevelController::OnLevelSuccess() {
    _tally.seconds = GetWorld().GetTime().RealtimeAsDouble() - _levelStartedAt;
    // The tally has only seen this session's merges, so windmills restored from a save are looked
    // at here. This has to happen before the EntityController is reset below.
    for (const engine::Ref<Windmill>& windmill : EntityController().Windmills())
        if (windmill) _tally.highestWindmill = std::max(_tally.highestWindmill, windmill->Level());
    // Opens the change with the number the base call is about to store: at level 3 it announces 4.
    // The stored place moves on first, then the old level's progression is cleared, and only then
    // is the change closed.
    Data().BeginLevelChange(Data().LevelSaveManager().CurrentLevelNo() + 1);
    BaseLevelController::OnLevelSuccess();
    EntityController().Reset();
    Data().ClearProgressionOfLevelChange();
    Data().EndLevelChange();
    // From here SaveData stores no level state and further income stays out of the tally, until
    // PrepareLevel starts the next level.
    _levelFinished = true;
}

// Returns early when there is nothing fit to store, so the pause, quit and destroy handlers can
// call it without checks of their own.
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
    // The next start subtracts this time to find how long the player was away, so it is stored
    // together with the station charges it belongs to.
    progression.SetSavedAt(UtcSeconds(), false);
    progression.SetOfflinePayout(_offlinePayout, false);
    // Stores the windmills and writes the file, once, with every field above.
    if (game::EntityController* entities = _entityController.Get())
        entities->SaveData();
    else
        progression.SaveData();
}

// Notes two clocks on pause, the wall clock and the real-time clock. On resume, whatever the
// real-time clock advanced is taken off the wall clock's difference: 600 s by the wall clock with
// 20 s on the other leaves 580 s away.
void LevelController::OnApplicationPause(bool paused) {
    if (paused) {
        SaveData();
        // A repeated pause report saves again but keeps the first pair of times, so the absence is
        // measured from when it began.
        if (!_paused) {
            _pausedAtUtc = UtcSeconds();
            _pausedAtRealtime = GetWorld().GetTime().RealtimeAsDouble();
        }
        _paused = true;
        return;
    }
    // A resume that no pause came before has no start times to measure from.
    if (!_paused) return;
    _paused = false;
    if (_levelFinished || !_levelFacade || !_entityController) return;
    // As a start does: the windmills make up the time away from their own last steps.
    std::vector<StationAway> stations = Stations();
    // Has to stand between the snapshot above and WelcomePlayerBack, which reads the stations
    // again to see what this added.
    EntityController().ChargeForIdleTime();
    const double ranThrough = GetWorld().GetTime().RealtimeAsDouble() - _pausedAtRealtime;
    WelcomePlayerBack(std::move(stations), UtcSeconds() - _pausedAtUtc - ranThrough);
}

void LevelController::OnApplicationQuit() { SaveData(); }

// The facade may already be gone during teardown; SaveData then stores no new level state.
void LevelController::OnDestroy() { SaveData(); }

}  // namespace game
