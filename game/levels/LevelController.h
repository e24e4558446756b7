// LevelController: the game's level controller. On top of the level sequence it prepares
// each level's content, owns the currency, the income upgrades and the chain of charging
// stations, decides when the next level may be taken, and writes the level's state to
// progression.dat on pause, quit and destruction.
// Depends on: BaseLevelController, DataManager, EntityController, Charger, LevelFacade,
// EventManager, engine/core (Random).
#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/levels/BaseLevelController.h"
#include "game/levels/LevelFacade.h"

class Charger;
class DataManager;
class EntityController;

class LevelController : public BaseLevelController {
public:
    // Null before the first preparation or after the level was torn down.
    ::LevelFacade* LevelFacade() const { return _levelFacade.Get(); }
    const ::WindmillSettings& WindmillSettings() const;
    const ::ChargerSettings& ChargerSettings() const;
    const ::IncomeSettings& IncomeSettings() const;
    const ::CarSettings& CarSettings() const;
    ::EntityController& EntityController() const;
    std::int32_t Currency() const { return _currency; }
    std::int32_t IncomeCost() const { return _incomeCost; }
    std::int32_t IncomeLevel() const { return _incomeLevel; }

    // Pays `currencyCost` if the currency covers it.
    bool Purchase(std::int32_t currencyCost);
    // The first station, in list order, that is open and not full; null if none.
    Charger* GetCharger() const;
    // Adds one charge income.
    void GainCurrency();
    // Adds `amount` and announces the change; the sum stays within the 32-bit range
    // instead of wrapping round.
    void AddCurrency(std::int32_t amount);
    void PurchaseIncome();
    // InitialChargeIncome times IncomeMultiplier once per income level, truncated. Amounts
    // here stop at the largest 32-bit number rather than wrap (game/util/Saturate.h).
    std::int32_t GetChargeIncome() const;
    // Opens the station after `previousChargerId`, if there is one.
    void UnlockNextCharger(std::int32_t previousChargerId);
    // Every station full and the target currency reached.
    bool CheckNextLevelRequirements() const;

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
    DataManager& Data() const;
    const LevelSettings& Settings() const { return CurrentLevelSettings(); }

    engine::Ref<::EntityController> _entityController;
    engine::Ref<::LevelFacade> _levelFacade;
    engine::Ref<DataManager> _dataManager;
    std::int32_t _currency = 0;
    std::int32_t _incomeLevel = 0;
    std::int32_t _incomeCost = 0;
    // Between a success and the next preparation the finished level's state must not
    // reach the cleared progression.
    bool _levelFinished = false;
};
