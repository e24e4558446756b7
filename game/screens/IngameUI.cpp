/*
 * Puts the state of the level being played on screen and passes button presses on to the level and
 * entity controllers. Events drive it: the controllers-populated event stores the level
 * controller, a loaded level redraws everything and shows the screen, and success or failure hides
 * it. Later currency and cost events redraw just the parts they touch, reading the values afresh
 * from the controller. The controllers must therefore be populated before a level loads, or
 * Levels() throws.
 */
#include "game/screens/IngameUI.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/content/ValidationContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/text/TextLabel.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/EventManager.h"
#include "game/frame/FeedbackEvents.h"
#include "game/levels/LevelController.h"
#include "game/screens/BuyButton.h"
#include "game/util/Extension.h"
#include "game/windmills/EntityController.h"

namespace game {

namespace {

// The format comes from component data and not from a literal, so fmt::runtime defers its check to
// the call, and a malformed one throws fmt::format_error. "LEVEL {0}" with level 3 gives "LEVEL
// 3".
std::string FormatLevelText(const std::string& format, int levelNo) {
    return fmt::format(fmt::runtime(format), levelNo);
}

}  // namespace

// _incomeEffectText is not marked Required, in keeping with RefreshIncomeEffect, which returns
// early without it. The other labels and the buttons are Required because Label() and Button()
// throw when one is missing.
void IngameUI::Describe(engine::TypeBuilder<IngameUI>& type) {
    type.Base<BaseUI>()
        .Component()
        .Field("_levelText", &IngameUI::_levelText)
        .Required()
        .Field("_levelTextFormat", &IngameUI::_levelTextFormat)
        .Field("_currencyAmount", &IngameUI::_currencyAmount)
        .Required()
        .Field("_windmillBuyButton", &IngameUI::_windmillBuyButton)
        .Required()
        .Field("_incomeBuyButton", &IngameUI::_incomeBuyButton)
        .Required()
        .Field("_stageBuyButton", &IngameUI::_stageBuyButton)
        .Required()
        .Field("_incomeEffectText", &IngameUI::_incomeEffectText)
        .Field("_incomeEffectFormat", &IngameUI::_incomeEffectFormat)
        .Method("PurchaseWindmill", &IngameUI::PurchaseWindmill)
        .Method("PurchaseIncome", &IngameUI::PurchaseIncome)
        .Method("LevelSuccess", &IngameUI::LevelSuccess)
        .Validate([](const IngameUI& ui, engine::ValidationContext& v) {
            // A broken format would otherwise first fail when a level loads.
            try {
                // The result is dropped; the call is made for the exception a bad format throws.
                FormatLevelText(ui._levelTextFormat, 1);
            } catch (const fmt::format_error& e) {
                v.Error("_levelTextFormat",
                        std::string("is not a valid format with the level number as {0}: ") + e.what());
            }
            try {
                (void)fmt::format(fmt::runtime(ui._incomeEffectFormat), 40, 5, 7);
            } catch (const fmt::format_error& e) {
                v.Error("_incomeEffectFormat", std::string("is not a valid format with {0} {1} {2}: ") + e.what());
            }
        });
}

void IngameUI::AddListeners(EventListeners& listeners) {
    BaseUI::AddListeners(listeners);
    listeners.Add(EventManager::ControllersPopulatedEvent, &IngameUI::OnControllersPopulated);
    listeners.Add(EventManager::LevelLoadedEvent, &IngameUI::OnLevelLoaded);
    listeners.Add(EventManager::LevelSuccessEvent, &IngameUI::OnLevelSuccess);
    listeners.Add(EventManager::LevelFailEvent, &IngameUI::OnLevelFail);
    listeners.Add(EventManager::CurrencyChangedEvent, &IngameUI::OnCurrencyChanged);
    listeners.Add(EventManager::WindmillCostChangedEvent, &IngameUI::OnWindmillCostChanged);
    listeners.Add(EventManager::IncomeCostChangedEvent, &IngameUI::OnIncomeCostChanged);
}

void IngameUI::OnControllersPopulated() { _levelController = &ControllerHub::Get<LevelController>(); }

// Throws instead of returning null, so callers use the reference unchecked. The message names the
// game object, which tells several screens apart in a log.
LevelController& IngameUI::Levels() const {
    if (LevelController* levels = _levelController.Get()) return *levels;
    throw std::logic_error("IngameUI on '" + GetGameObject().Name() +
                           "' was used before the controllers were populated");
}

// The field name serves only the error text; it has to match the reference passed with it, or the
// message points at the wrong field.
engine::TextLabel& IngameUI::Label(const engine::Ref<engine::TextLabel>& label, const char* field) const {
    if (engine::TextLabel* found = label.Get()) return *found;
    throw std::logic_error("IngameUI on '" + GetGameObject().Name() + "' has no " + field);
}

BuyButton& IngameUI::Button(const engine::Ref<BuyButton>& button, const char* field) const {
    if (BuyButton* found = button.Get()) return *found;
    throw std::logic_error("IngameUI on '" + GetGameObject().Name() + "' has no " + field);
}

void IngameUI::OnLevelLoaded() {
    LevelController& levels = Levels();
    Label(_levelText, "_levelText").SetText(FormatLevelText(_levelTextFormat, levels.CurrentLevelNo()));
    // The stage price is set before RefreshCurrency, which may switch that button on, so it
    // appears with this level's price and not the last one's.
    StageButton().UpdateCost(levels.CurrentLevelSettings().TargetCurrency);
    RefreshCurrency();
    WindmillButton().UpdateCost(levels.EntityController().WindmillCost());
    IncomeButton().UpdateCost(levels.IncomeCost());
    RefreshIncomeEffect();
    ScheduleBuyTutorial();
    Show();
}

void IngameUI::ScheduleBuyTutorial() {
    LevelController& levels = Levels();
    // A missing preference reads as 0, meaning not shown yet, so a first run on level 1 goes on to
    // the delay.
    if (levels.CurrentLevelNo() != 1 || GetWorld().Prefs().GetInt(BuyTutorialKey, 0) != 0) return;
    Extension::Run(*this, levels.CurrentLevelSettings().BuyTutorialShowDelay, [this] {
        // Written when the delay has run out, not when it is scheduled. If the delayed action
        // never runs, the preference stays 0 and the next load of level 1 schedules the tutorial
        // again.
        GetWorld().Prefs().SetInt(BuyTutorialKey, 1);
        WindmillButton().ShowTutorial();
    });
}

void IngameUI::RefreshCurrency() {
    LevelController& levels = Levels();
    Label(_currencyAmount, "_currencyAmount").SetText(Extension::FormatNumberText(levels.Currency()));
    engine::GameObject& stage = StageButton().GetGameObject();
    // Read before SetActive so that the event marks only the change from hidden to shown. Further
    // currency changes while the button stays up raise nothing.
    const bool wasShown = stage.ActiveSelf();
    stage.SetActive(levels.CheckNextLevelRequirements());
    if (!wasShown && stage.ActiveSelf()) FeedbackEvents::StageButtonShownEvent.Raise();
}

void IngameUI::OnWindmillCostChanged() { WindmillButton().UpdateCost(Levels().EntityController().WindmillCost()); }

// The price and the effect text both depend on the income level, so they are redrawn together.
void IngameUI::OnIncomeCostChanged() {
    IncomeButton().UpdateCost(Levels().IncomeCost());
    RefreshIncomeEffect();
}

void IngameUI::RefreshIncomeEffect() {
    engine::TextLabel* effect = _incomeEffectText.Get();
    if (!effect) return;
    LevelController& levels = Levels();
    // A multiplier of 1.4 shows as 40. In binary, 1.4 - 1 comes out slightly under 0.4, so a plain
    // cast would cut 39.99 down to 39; lround gives 40.
    const int percent = static_cast<int>(std::lround((levels.IncomeSettings().IncomeMultiplier - 1) * 100));
    const std::int32_t now = levels.GetChargeIncome();
    // The third argument asks for the pay one income level up, which is what the next upgrade
    // would bring.
    effect->SetText(fmt::format(fmt::runtime(_incomeEffectFormat), percent, Extension::FormatNumberText(now),
                                Extension::FormatNumberText(levels.GetChargeIncomeAt(levels.IncomeLevel() + 1))));
}

void IngameUI::PurchaseWindmill() {
    // A press the currency cannot pay for is refused by the button itself (it shakes and
    // says so); the purchase then changes nothing.
    Levels().EntityController().PurchaseWindmill();
    // Whether or not the purchase went through, the player has found the button.
    WindmillButton().HideTutorial();
}

// Nothing is redrawn here; the new price, effect text and currency reach the screen through the
// income cost and currency events.
void IngameUI::PurchaseIncome() { Levels().PurchaseIncome(); }

// The screen listens to the event it raises here, and OnLevelSuccess hides it. Enabling the
// windmill button undoes an earlier DisableWindmillButton, so the button does not stay out of use
// after the level.
void IngameUI::LevelSuccess() {
    EventManager::LevelSuccessEvent.Raise();
    WindmillButton().EnableButton();
}

// The price is asked for again because the controller's cost may differ from the one last drawn on
// the button.
void IngameUI::EnableWindmillButton() {
    WindmillButton().EnableButton();
    OnWindmillCostChanged();
}

void IngameUI::DisableWindmillButton() { WindmillButton().DisableButton(); }

// These return the bare pointer, whereas WindmillButton() and its siblings throw on a missing
// button, so the caller has to check for null.
BuyButton* IngameUI::WindmillBuyButton() const { return _windmillBuyButton.Get(); }
BuyButton* IngameUI::IncomeBuyButton() const { return _incomeBuyButton.Get(); }
BuyButton* IngameUI::StageBuyButton() const { return _stageBuyButton.Get(); }

}  // namespace game
