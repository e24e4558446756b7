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

std::string GoalStripUI::FillText(float ratio) { return fmt::format("{}%", FillPercent(ratio)); }

GoalStripUI::StationState GoalStripUI::StateOf(const Charger& charger) {
    if (charger.IsReachedCapacity()) return StationState::Full;
    return charger.IsUnlocked() ? StationState::Filling : StationState::Locked;
}

// Every frame, after the stations and the currency have moved: a few labels, no events
// to miss.
void GoalStripUI::LateUpdate() {
    const LevelController* levels = _levelController.Get();
    if (!levels || !levels->LevelFacade()) return;
    DrawStations(*levels);
    DrawTarget(*levels);
    PulseStage();
}

void GoalStripUI::DrawStations(const LevelController& levels) {
    const auto& chargers = levels.LevelFacade()->Chargers;
    for (std::size_t i = 0; i < _stations.size(); ++i) {
        const Charger* charger = i < chargers.size() ? chargers[i].Get() : nullptr;
        if (engine::GameObject* slot = _stations[i].Get()) slot->SetActive(charger != nullptr);
        engine::Image* icon = i < _stationIcons.size() ? _stationIcons[i].Get() : nullptr;
        engine::TextLabel* text = i < _stationTexts.size() ? _stationTexts[i].Get() : nullptr;
        if (!charger) continue;
        const StationState state = StateOf(*charger);
        if (icon)
            icon->color = state == StationState::Full      ? _fullColor
                          : state == StationState::Filling ? _fillingColor
                                                           : _lockedColor;
        if (!text) continue;
        if (state != StationState::Filling) {
            const char* line = state == StationState::Full ? "FULL" : "LOCKED";
            if (text->Text() != line) text->SetText(line);
            continue;
        }
        const float ratio = charger->ChargeCapacity() > 0 ? charger->ChargedAmount() / charger->ChargeCapacity() : 0;
        if (_fillLines.size() <= i) _fillLines.resize(i + 1);
        FillLine& fill = _fillLines[i];
        if (const int percent = FillPercent(ratio); percent != fill.percent) {
            fill.text = FillText(ratio);
            fill.percent = percent;
        }
        if (text->Text() != fill.text) text->SetText(fill.text);
    }
}

void GoalStripUI::DrawTarget(const LevelController& levels) {
    const std::int32_t target = levels.CurrentLevelSettings().TargetCurrency;
    if (engine::TextLabel* text = _targetText.Get()) {
        const std::int32_t shown = std::min(levels.Currency(), target);
        if (_targetLine.empty() || shown != _targetLineShown || target != _targetLineTarget) {
            _targetLine = Extension::FormatNumberText(shown) + " / " + Extension::FormatNumberText(target);
            _targetLineShown = shown;
            _targetLineTarget = target;
        }
        if (text->Text() != _targetLine) text->SetText(_targetLine);
    }
    if (engine::RectTransform* bar = _targetBar.Get()) {
        const float progress =
            target > 0 ? std::clamp(static_cast<float>(levels.Currency()) / target, 0.0f, 1.0f) : 1.0f;
        bar->anchorMax.x = progress;
    }
}

void GoalStripUI::PulseStage() {
    engine::Transform* stage = _stageButton.Get();
    if (!stage || !stage->GetGameObject().ActiveInHierarchy()) return;
    const double t = GetWorld().GetTime().UnscaledTimeAsDouble() * _pulsesPerSecond;
    const float s = 1 + _pulseScale * static_cast<float>(std::abs(std::sin(t * 3.14159265358979)));
    stage->SetLocalScale({s, s, 1});
}

}  // namespace game
