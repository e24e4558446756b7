// LevelController: the game's level controller. On top of the level sequence it prepares
// each level's content, owns the currency, the income upgrades and the chain of charging
// stations, decides when the next level may be taken, and writes the level's state to
// progression.dat on pause, quit and destruction.
// Depends on: BaseLevelController, DataManager, EntityController, Charger, LevelFacade,
// EventManager, engine/core (Random).
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/levels/BaseLevelController.h"
#include "game/levels/LevelFacade.h"
#include "game/levels/LevelTally.h"
#include "game/levels/OfflineEarnings.h"

namespace game {

class Charger;
class DataManager;
class EntityController;

class LevelController : public BaseLevelController {
public:
    // Null before the first preparation or after the level was torn down.
    game::LevelFacade* LevelFacade() const { return _levelFacade.Get(); }
    const game::WindmillSettings& WindmillSettings() const;
    const game::ChargerSettings& ChargerSettings() const;
    const game::IncomeSettings& IncomeSettings() const;
    const game::CarSettings& CarSettings() const;
    game::EntityController& EntityController() const;
    std::int32_t Currency() const { return _currency; }
    std::int32_t IncomeCost() const { return _incomeCost; }
    std::int32_t IncomeLevel() const { return _incomeLevel; }

    // Pays `currencyCost` if the currency covers it.
    bool Purchase(std::int32_t currencyCost);
    // The first station, in list order, that is open and not full; null if none.
    Charger* GetCharger() const;
    // Adds one charge income (the income now, or the amount a station decided when the car
    // parked); counts in the level's tally.
    void GainCurrency();
    void GainCurrency(std::int32_t income);
    // Adds `amount` and announces the change; the sum stays within the 32-bit range
    // instead of wrapping round.
    void AddCurrency(std::int32_t amount);
    void PurchaseIncome();
    // InitialChargeIncome times IncomeMultiplier once per income level, truncated. Amounts
    // here stop at the largest 32-bit number rather than wrap (game/util/Saturate.h).
    std::int32_t GetChargeIncome() const { return GetChargeIncomeAt(_incomeLevel); }
    // The same at another income level (the HUD shows what the next upgrade brings).
    std::int32_t GetChargeIncomeAt(std::int32_t incomeLevel) const;
    // Opens the station after `previousChargerId`, if there is one.
    void UnlockNextCharger(std::int32_t previousChargerId);
    // The level's settings were edited in place while it plays (live reload): the lighting
    // again, the capacities of the stations not yet full, and the prices no purchase has
    // raised yet. Timings and incomes are read when used and need nothing.
    void ApplyEditedSettings();
    // Content loaded again (live reload): the level's state saved, every level swapped for
    // the one `relink` gives for it (the same file, newly loaded), and the level built again
    // from the save.
    void RestartWithLevels(
        const std::function<engine::AssetRef<LevelSettings>(const engine::AssetRef<LevelSettings>&)>& relink);
    // Every station full and the target currency reached.
    bool CheckNextLevelRequirements() const;

    // A merge made a windmill of `level`: counted for the level's tally and the player's
    // tips (EntityMergedEvent follows once the merge is through).
    void NoteMerge(std::int32_t level);
    // The level being played so far; after a success, the level just won.
    const LevelTally& Tally() const { return _tally; }
    // True while the latest merge made a windmill level never made before on this
    // installation.
    bool IsNewHighestWindmill() const { return _newHighestWindmill; }

    // What the latest time away brought (see WelcomeBackEvent).
    const WelcomeBackReport& WelcomeBack() const { return _welcomeBack; }
    // Earned while away and not yet taken.
    std::int32_t OfflinePayout() const { return _offlinePayout; }
    // The welcome-back panel's button: the pay joins the currency, saved at once.
    void CollectOfflinePayout();

    static void Describe(engine::TypeBuilder<LevelController>& type);

protected:
    void AddListeners(EventListeners& listeners) override;
    void LoadLevel() override;
    void OnLevelSuccess() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void OnControllersPopulated();
    void PrepareLevel();
    void InitChargers();
    void InitNextCharger();
    void SaveData();
    std::vector<StationAway> Stations() const;
    // After a start or a resume: counts the pay for `awaySeconds`, saves it, and raises
    // WelcomeBackEvent when the player was away long enough or pay is waiting.
    void WelcomePlayerBack(std::vector<StationAway> stations, double awaySeconds);
    double UtcSeconds() const;
    DataManager& Data() const;
    const LevelSettings& Settings() const { return CurrentLevelSettings(); }

    engine::Ref<game::EntityController> _entityController;
    engine::Ref<game::LevelFacade> _levelFacade;
    engine::Ref<DataManager> _dataManager;
    std::int32_t _currency = 0;
    std::int32_t _incomeLevel = 0;
    std::int32_t _incomeCost = 0;
    // Between a success and the next preparation the finished level's state must not
    // reach the cleared progression.
    bool _levelFinished = false;
    WelcomeBackReport _welcomeBack;
    std::int32_t _offlinePayout = 0;
    // The wall and real clocks at the last pause: a resume counts as away only the time
    // the game did not run through (a desktop window hidden runs on).
    double _pausedAtUtc = 0;
    double _pausedAtRealtime = 0;
    bool _paused = false;
    LevelTally _tally;
    double _levelStartedAt = 0;
    bool _newHighestWindmill = false;
};

}  // namespace game
