/*
 * Drives a minutes-and-seconds clock on a text label from three level events. Level start stores
 * the real time and raises a flag; while it is up, Update turns the time since into text. Success
 * or failure only lowers the flag, so the label keeps the last text Update wrote.
 */
#include "game/feedback/DebugController.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/text/TextLabel.h"
#include "game/frame/EventManager.h"

namespace game {

void DebugController::Describe(engine::TypeBuilder<DebugController>& type) {
    type.Base<ListeningBehaviour>()
        .Component()
        .Field("_timerText", &DebugController::_timerText)
        .Required()
        .Field("_runningColor", &DebugController::_runningColor)
        .Field("_stoppedColor", &DebugController::_stoppedColor)
        .Method("StartTimer", &DebugController::StartTimer)
        .Method("StopTimer", &DebugController::StopTimer);
}

void DebugController::AddListeners(EventListeners& listeners) {
    ListeningBehaviour::AddListeners(listeners);
    listeners.Add(EventManager::LevelStartEvent, &DebugController::OnLevelStart);
    listeners.Add(EventManager::LevelSuccessEvent, &DebugController::OnLevelSuccess);
    listeners.Add(EventManager::LevelFailEvent, &DebugController::OnLevelFail);
}

engine::TextLabel& DebugController::TimerText() const {
    engine::TextLabel* label = _timerText.Get();
    if (!label) throw std::logic_error("DebugController on '" + GetGameObject().Name() + "' has no _timerText");
    return *label;
}

void DebugController::StartTimer() {
    _shouldUpdateTime = true;
    _levelStartTime = GetWorld().GetTime().RealtimeSinceStartup();
    TimerText().color = _runningColor;
}

void DebugController::StopTimer() {
    _shouldUpdateTime = false;
    TimerText().color = _stoppedColor;
}

void DebugController::Update() {
    if (!_shouldUpdateTime) return;
    const double elapsed = static_cast<double>(GetWorld().GetTime().RealtimeSinceStartup()) - _levelStartTime;
    const std::int64_t seconds = WholeSeconds(elapsed);
    // Only this writes the label: while the second is the one it shows, there is nothing to do.
    if (!_timerLine.empty() && seconds == _timerLineSeconds) return;
    // A restart needs no reset here: the new run's first second differs from the cached one, or
    // the label already shows it.
    _timerLine = FormatElapsed(elapsed);
    _timerLineSeconds = seconds;
    engine::TextLabel& text = TimerText();
    // The label may already hold this text, for instance an authored 00:00, and is then left
    // alone.
    if (text.Text() != _timerLine) text.SetText(_timerLine);
}

std::int64_t DebugController::WholeSeconds(double seconds) {
    // Rounding to milliseconds before the integer division keeps a span a hair short of a second
    // from showing the second before: 59.9996 becomes 60000 ms and gives 60, while 59.9994 becomes
    // 59999 ms and gives 59.
    return static_cast<std::int64_t>(std::llround(seconds * 1000)) / 1000;
}

std::string DebugController::FormatElapsed(double seconds) {
    const std::int64_t wholeSeconds = WholeSeconds(seconds);
    // Minutes wrap at the hour: 3725 seconds are 62 minutes and 5 seconds, shown as 02:05.
    return fmt::format("{:02}:{:02}", (wholeSeconds / 60) % 60, wholeSeconds % 60);
}

}  // namespace game
