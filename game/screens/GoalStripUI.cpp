/*
 * Shows the level's stations and its target currency by polling them each frame instead of
 * listening for changes. LateUpdate hands the level controller to DrawStations and DrawTarget,
 * which compare the current values with those last drawn and touch the widgets only on a
 * difference. PulseStage keeps no such record and sets the stage button's scale anew on each frame
 * the button is active. The one event listened to supplies the level controller, and nothing is
 * drawn before it.
 */
#include "game/screens/GoalStripUI.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/charging/Charger.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/EventManager.h"
#include "game/levels/LevelController.h"
#include "game/util/Extension.h"

namespace game {

// No field is required, so the drawing code checks each widget reference and skips what the scene
// leaves out.
void GoalStripUI::Describe(engine::TypeBuilder<GoalStripUI>& type) {
    type.Base<ListeningBehaviour>()
        .Component()
        .Field("_stations", &GoalStripUI::_stations)
        .Field("_stationIcons", &GoalStripUI::_stationIcons)
        .Field("_stationTexts", &GoalStripUI::_stationTexts)
        .Field("_targetText", &GoalStripUI::_targetText)
        .Field("_targetBar", &GoalStripUI::_targetBar)
        .Field("_stageButton", &GoalStripUI::_stageButton)
        .Field("_lockedColor", &GoalStripUI::_lockedColor)
        .Field("_fillingColor", &GoalStripUI::_fillingColor)
        .Field("_fullColor", &GoalStripUI::_fullColor)
        .Field("_pulseScale", &GoalStripUI::_pulseScale)
        .Field("_pulsesPerSecond", &GoalStripUI::_pulsesPerSecond);
}

void GoalStripUI::AddListeners(EventListeners& listeners) {
    ListeningBehaviour::AddListeners(listeners);
    listeners.Add(EventManager::ControllersPopulatedEvent, &GoalStripUI::OnControllersPopulated);
}

void GoalStripUI::OnControllersPopulated() { _levelController = &ControllerHub::Get<LevelController>(); }

// As the station's own label rounds it, but a station at 99.6% is not yet full and must not
// read as done.
int GoalStripUI::FillPercent(float ratio) { return std::min(99, static_cast<int>(std::lround(ratio * 100))); }

// A ratio of 0.254 reads "25%", while 0.996 rounds to 100 and is capped to "99%".
std::string GoalStripUI::FillText(float ratio) { return PercentText(FillPercent(ratio)); }

std::string GoalStripUI::PercentText(int percent) { return fmt::format("{}%", percent); }

// Capacity is asked first, so a station that has reached it counts as full whatever its lock says.
GoalStripUI::StationState GoalStripUI::StateOf(const Charger& charger) {
    if (charger.IsReachedCapacity()) return StationState::Full;
    return charger.IsUnlocked() ? StationState::Filling : StationState::Locked;
}

// Every frame, after the stations and the currency have moved: a few labels, no events
// to miss. What has not changed since the last frame is not drawn again.
void GoalStripUI::LateUpdate() {
    const LevelController* levels = _levelController.Get();
    if (!levels || !levels->LevelFacade()) return;
    DrawStations(*levels);
    DrawTarget(*levels);
    PulseStage();
}

void GoalStripUI::DrawStations(const LevelController& levels) {
    const auto& chargers = levels.LevelFacade()->Chargers;
    // The list only grows, and a new entry has drawn = false, which forces the first drawing of
    // its slot.
    if (_slotLooks.size() < _stations.size()) _slotLooks.resize(_stations.size());
    // Runs over the slots, not the stations. With three slots and two chargers the third slot gets
    // no charger and is hidden; chargers beyond the last slot are not shown.
    for (std::size_t i = 0; i < _stations.size(); ++i) {
        const Charger* charger = i < chargers.size() ? chargers[i].Get() : nullptr;
        SlotLook look;
        look.drawn = true;
        if (charger) {
            // The id makes a slot redraw when another level puts a different charger in the same
            // state at this index.
            look.charger = chargers[i].Id();
            look.state = StateOf(*charger);
            // Only a filling station gets a percentage; the others keep -1, so a change in their
            // charge causes no redraw. A charge of 30 out of 120 gives 25, and a capacity of zero
            // gives 0 instead of a division by zero.
            if (look.state == StationState::Filling)
                look.percent = FillPercent(
                    charger->ChargeCapacity() > 0 ? charger->ChargedAmount() / charger->ChargeCapacity() : 0);
        }
        SlotLook& drawn = _slotLooks[i];
        if (drawn.drawn && drawn.charger == look.charger && drawn.state == look.state && drawn.percent == look.percent)
            continue;
        drawn = look;
        DrawSlot(i, charger != nullptr, look);
    }
}

void GoalStripUI::DrawSlot(std::size_t i, bool present, const SlotLook& look) {
    if (engine::GameObject* slot = _stations[i].Get()) slot->SetActive(present);
    if (!present) return;
    // Icons and texts are matched to slots by index, and either list may be shorter than the
    // slots.
    if (engine::Image* icon = i < _stationIcons.size() ? _stationIcons[i].Get() : nullptr)
        icon->color = look.state == StationState::Full      ? _fullColor
                      : look.state == StationState::Filling ? _fillingColor
                                                            : _lockedColor;
    engine::TextLabel* text = i < _stationTexts.size() ? _stationTexts[i].Get() : nullptr;
    if (!text) return;
    if (look.state == StationState::Filling)
        text->SetText(PercentText(look.percent));
    else
        text->SetText(look.state == StationState::Full ? "FULL" : "LOCKED");
}

void GoalStripUI::DrawTarget(const LevelController& levels) {
    const std::int32_t target = levels.CurrentLevelSettings().TargetCurrency;
    const std::int32_t currency = levels.Currency();
    // The flag is needed because a currency and target of 0 equal the members' initial values and
    // would otherwise never be drawn.
    if (_targetDrawn && currency == _targetCurrency && target == _targetAmount) return;
    _targetDrawn = true;
    _targetCurrency = currency;
    _targetAmount = target;
    // The amount shown stops at the target: 1500 against a target of 1000 is written as 1000.
    if (engine::TextLabel* text = _targetText.Get())
        text->SetText(Extension::FormatNumberText(std::min(currency, target)) + " / " +
                      Extension::FormatNumberText(target));
    if (engine::RectTransform* bar = _targetBar.Get()) {
        // The cast keeps the division from being whole: 250 of 1000 gives 0.25, not 0. Without a
        // positive target the bar is full.
        const float progress = target > 0 ? std::clamp(static_cast<float>(currency) / target, 0.0f, 1.0f) : 1.0f;
        bar->anchorMax.x = progress;
    }
}

void GoalStripUI::PulseStage() {
    engine::Transform* stage = _stageButton.Get();
    if (!stage || !stage->GetGameObject().ActiveInHierarchy()) return;
    // Unscaled time keeps the pulse going while game time is slowed or stopped.
    const double t = GetWorld().GetTime().UnscaledTimeAsDouble() * _pulsesPerSecond;
    // The absolute sine of t times pi repeats whenever t grows by 1, which makes one pulse per
    // unit of t. With the defaults the scale swings between 1 and 1.08, 1.4 times a second.
    const float s = 1 + _pulseScale * static_cast<float>(std::abs(std::sin(t * 3.14159265358979)));
    stage->SetLocalScale({s, s, 1});
}

}  // namespace game
