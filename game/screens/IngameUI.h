// IngameUI: the heads-up screen of a level: the level number, the currency and the
// three purchase buttons (a windmill, an income upgrade, the next level). The stage
// button shows only while the next level may be taken, checked whenever the currency
// is redrawn. On level 1 it points at the windmill button once per installation.
// Depends on: BaseUI, BuyButton, EventManager, ControllerHub, LevelController,
// EntityController, Extension (Run, FormatNumberText), engine/text (TextLabel), fmt.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/frame/BaseUI.h"

namespace engine {
class TextLabel;
}

namespace game {

class BuyButton;
class LevelController;

class IngameUI : public BaseUI {
public:
    // Preference: 1 once the buy tutorial has been shown on this installation.
    static constexpr const char* BuyTutorialKey = "BuyTutorial";

    // The buttons' click actions.
    void PurchaseWindmill();
    void PurchaseIncome();
    void LevelSuccess();
    // A windmill left the board: the windmill button is usable again, with its price.
    // Virtual so the entity controller's tests can count the calls.
    virtual void EnableWindmillButton();
    // Every windmill point is taken: the windmill button goes out of use.
    virtual void DisableWindmillButton();

    // The purchase buttons (null when not set), for tools that press them as a player does.
    BuyButton* WindmillBuyButton() const;
    BuyButton* IncomeBuyButton() const;
    BuyButton* StageBuyButton() const;

    static void Describe(engine::TypeBuilder<IngameUI>& type);

protected:
    void AddListeners(EventListeners& listeners) override;

private:
    void OnControllersPopulated();
    void OnLevelLoaded();
    void OnLevelSuccess() { Hide(); }
    void OnLevelFail() { Hide(); }
    void OnCurrencyChanged() { RefreshCurrency(); }
    void OnWindmillCostChanged();
    void OnIncomeCostChanged();
    void RefreshCurrency();
    void RefreshIncomeEffect();
    void ScheduleBuyTutorial();

    LevelController& Levels() const;
    engine::TextLabel& Label(const engine::Ref<engine::TextLabel>& label, const char* field) const;
    BuyButton& Button(const engine::Ref<BuyButton>& button, const char* field) const;
    BuyButton& WindmillButton() const { return Button(_windmillBuyButton, "_windmillBuyButton"); }
    BuyButton& IncomeButton() const { return Button(_incomeBuyButton, "_incomeBuyButton"); }
    BuyButton& StageButton() const { return Button(_stageBuyButton, "_stageBuyButton"); }

    engine::Ref<engine::TextLabel> _levelText;
    std::string _levelTextFormat = "LEVEL {0}";
    engine::Ref<engine::TextLabel> _currencyAmount;
    engine::Ref<BuyButton> _windmillBuyButton;
    engine::Ref<BuyButton> _incomeBuyButton;
    engine::Ref<BuyButton> _stageBuyButton;
    engine::Ref<LevelController> _levelController;
    // Optional: what the income button does; {0} the percentage a car pays more per
    // upgrade, {1} the pay now, {2} after the upgrade.
    engine::Ref<engine::TextLabel> _incomeEffectText;
    std::string _incomeEffectFormat = "+{0}% PER CAR\n{1} \u2192 {2}";
};

}  // namespace game
