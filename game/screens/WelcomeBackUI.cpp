/*
 * Fills the panel shown after time away and counts its figures up from one shared start time. The
 * welcome-back event starts the count, wakes updates and draws; Update then redraws until the
 * count is done and puts itself to sleep. Draw reads the report from the level controller afresh,
 * so ControllersPopulatedEvent has to come before the first welcome-back event.
 */
#include "game/screens/WelcomeBackUI.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/text/TextLabel.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/EventManager.h"
#include "game/frame/WelcomeBackEvent.h"
#include "game/levels/LevelController.h"
#include "game/util/Extension.h"

namespace game {

void WelcomeBackUI::Describe(engine::TypeBuilder<WelcomeBackUI>& type) {
    type.Base<BaseUI>()
        .Component()
        .Field("_awayText", &WelcomeBackUI::_awayText)
        .Required()
        .Field("_stationTexts", &WelcomeBackUI::_stationTexts)
        .Field("_payoutRow", &WelcomeBackUI::_payoutRow)
        .Field("_payoutText", &WelcomeBackUI::_payoutText)
        .Required()
        .Method("Continue", &WelcomeBackUI::Continue);
}

void WelcomeBackUI::AddListeners(EventListeners& listeners) {
    BaseUI::AddListeners(listeners);
    listeners.Add(EventManager::ControllersPopulatedEvent, &WelcomeBackUI::OnControllersPopulated);
    listeners.Add(EventManager::LevelLoadedEvent, &WelcomeBackUI::OnLevelLoaded);
    listeners.Add(WelcomeBackEvent::Channel(), &WelcomeBackUI::OnWelcomeBack);
}

void WelcomeBackUI::OnControllersPopulated() { _levelController = &ControllerHub::Get<LevelController>(); }

const WelcomeBackReport& WelcomeBackUI::Report() const {
    if (LevelController* levels = _levelController.Get()) return levels->WelcomeBack();
    throw std::logic_error("WelcomeBackUI on '" + GetGameObject().Name() +
                           "' was used before the controllers were populated");
}

double WelcomeBackUI::Now() const { return GetWorld().GetTime().RealtimeAsDouble(); }

void WelcomeBackUI::OnWelcomeBack() {
    _countUp.Start(Now());
    _counting = true;
    // Update sleeps once a count is over, so without this call a second return would stay at its
    // first drawn figures.
    WakeUpdates();
    Show();
    Draw();
}

void WelcomeBackUI::Update() {
    // Nothing to count until the player comes back again.
    if (!_counting) {
        SleepUpdates();
        return;
    }
    Draw();
    _counting = !_countUp.Done(Now());
}

std::string WelcomeBackUI::FormatAway(double seconds) {
    // Negative times count as zero and part minutes are dropped: 59 seconds give "0 MIN", and
    // 29100 seconds are 485 minutes and give "8 H 5 MIN".
    const auto minutes = static_cast<long long>(std::max(0.0, seconds) / 60);
    if (minutes < 60) return fmt::format("{} MIN", minutes);
    return fmt::format("{} H {} MIN", minutes / 60, minutes % 60);
}

// Only the gain counts up; the state is the final one from the first draw. A station neither full
// before nor filled meanwhile, with `after` 45 and capacity 60, reads "75%".
std::string WelcomeBackUI::StationLine(int number, const StationAway& station, double shownGain) {
    const std::string state = station.FullBefore() ? "FULL"
                              : station.FilledWhileAway()
                                  ? "FILLED!"
                                  : fmt::format("{:.0f}%", 100.0 * station.after / station.capacity);
    return fmt::format("STATION {}   +{:.0f}%   {}", number, 100.0 * shownGain, state);
}

void WelcomeBackUI::Draw() {
    const WelcomeBackReport& report = Report();
    const double now = Now();
    if (engine::TextLabel* away = _awayText.Get())
        away->SetText("AWAY FOR " + FormatAway(_countUp.Of(report.awaySeconds, now)));
    // The number of labels may differ from the number of stations: a spare label is switched off,
    // and a station beyond the last label goes undrawn.
    for (std::size_t i = 0; i < _stationTexts.size(); ++i) {
        engine::TextLabel* line = _stationTexts[i].Get();
        if (!line) continue;
        const bool shown = i < report.stations.size();
        line->GetGameObject().SetActive(shown);
        if (!shown) continue;
        const StationAway& station = report.stations[i];
        line->SetText(StationLine(static_cast<int>(i) + 1, station, station.Gain() * _countUp.Fraction(now)));
    }
    // Tests the whole payout, not the counted figure, so the row does not appear late while the
    // count is still at zero.
    if (engine::GameObject* row = _payoutRow.Get()) row->SetActive(report.payout > 0);
    if (engine::TextLabel* payout = _payoutText.Get())
        payout->SetText("+" + Extension::FormatNumberText(static_cast<std::int32_t>(_countUp.Of(report.payout, now))));
}

void WelcomeBackUI::Continue() {
    if (LevelController* levels = _levelController.Get()) levels->CollectOfflinePayout();
    _counting = false;
    Hide();
}

}  // namespace game
