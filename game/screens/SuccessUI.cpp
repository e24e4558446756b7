/*
 * Shows the results of a finished level, with figures that count up, and a preview of the level
 * that follows. The success event only starts the clock, sets two flags and wakes the updates;
 * Update then builds the preview once and redraws the tally until the count is done. With both
 * flags down, Update puts itself to sleep. Loading a level stops the count, removes the preview
 * and hides the screen.
 */
#include "game/screens/SuccessUI.h"

#include <fmt/format.h>

#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/text/TextLabel.h"
#include "game/feedback/DebugController.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/EventManager.h"
#include "game/levels/LevelController.h"
#include "game/util/Extension.h"
#include "game/util/Saturate.h"

namespace game {

void SuccessUI::Describe(engine::TypeBuilder<SuccessUI>& type) {
    type.Base<BaseUI>()
        .Component()
        .Field("_timeText", &SuccessUI::_timeText)
        .Field("_mergesText", &SuccessUI::_mergesText)
        .Field("_highestWindmillText", &SuccessUI::_highestWindmillText)
        .Field("_earnedText", &SuccessUI::_earnedText)
        .Field("_nextLevelText", &SuccessUI::_nextLevelText)
        .Field("_nextLevelFormat", &SuccessUI::_nextLevelFormat)
        .Field("_nextLevelPreviewParent", &SuccessUI::_nextLevelPreviewParent);
}

void SuccessUI::AddListeners(EventListeners& listeners) {
    BaseUI::AddListeners(listeners);
    listeners.Add(EventManager::ControllersPopulatedEvent, &SuccessUI::OnControllersPopulated);
    listeners.Add(EventManager::LevelLoadedEvent, &SuccessUI::OnLevelLoaded);
    listeners.Add(EventManager::LevelSuccessEvent, &SuccessUI::OnLevelSuccess);
}

void SuccessUI::OnControllersPopulated() { _levelController = &ControllerHub::Get<LevelController>(); }

void SuccessUI::OnLevelLoaded() {
    _counting = false;
    DropNextLevelPreview();
    Hide();
}

// The tally is read from the next frame on: the level controller closes it when it
// hears the same success.
void SuccessUI::OnLevelSuccess() {
    // Real time is used, so the count does not depend on the game's time scale.
    _countUp.Start(GetWorld().GetTime().RealtimeAsDouble());
    _counting = true;
    _previewPending = true;
    // Update may have gone to sleep after the last success, and without this call the flags set
    // above would go unread.
    WakeUpdates();
    Show();
}

// From the frame after the success, when the level controller has moved the save on to
// the level the button leads to.
void SuccessUI::ShowNextLevelPreview() {
    // An earlier preview goes first, so two never stand under the same parent. This also holds
    // when the checks below return and no new one is made.
    DropNextLevelPreview();
    engine::Transform* parent = _nextLevelPreviewParent.Get();
    const LevelController* levels = _levelController.Get();
    if (!parent || !levels) return;
    const LevelSettings* next = levels->StoredLevelSettings();
    // There may be no stored next level, or one without a preview; the place then stays empty and
    // the tally still runs.
    if (!next || !next->Preview) return;
    _nextLevelPreview = &next->Preview.Get()->Instantiate(GetWorld(), parent);
}

void SuccessUI::Update() {
    // Nothing to draw until the next success.
    if (!_previewPending && !_counting) {
        SleepUpdates();
        return;
    }
    if (_previewPending) {
        // Lowered before the call so that each success makes one attempt, even when no preview
        // comes of it.
        _previewPending = false;
        ShowNextLevelPreview();
    }
    if (!_counting) return;
    DrawTally();
    // Asked after drawing, so the frame on which the count ends still draws its figures.
    _counting = !_countUp.Done(GetWorld().GetTime().RealtimeAsDouble());
}

void SuccessUI::DropNextLevelPreview() {
    // The Ref yields null if the preview is already gone, for instance destroyed along with its
    // parent, so nothing is destroyed twice.
    if (engine::GameObject* old = _nextLevelPreview.Get()) GetWorld().Destroy(*old);
    _nextLevelPreview.Reset();
}

void SuccessUI::Write(const engine::Ref<engine::TextLabel>& label, const std::string& text) {
    if (engine::TextLabel* found = label.Get()) found->SetText(text);
}

void SuccessUI::DrawTally() {
    const LevelController* levels = _levelController.Get();
    if (!levels) return;
    const LevelTally& tally = levels->Tally();
    // One time is taken for all figures, so they stand at the same point of the count.
    const double now = GetWorld().GetTime().RealtimeAsDouble();
    Write(_timeText, DebugController::FormatElapsed(_countUp.Of(tally.seconds, now)));
    // The cast drops the fraction, so a count at 7.9 still shows 7 and whole numbers appear only
    // once reached.
    Write(_mergesText, std::to_string(static_cast<long long>(_countUp.Of(tally.merges, now))));
    Write(_highestWindmillText,
          fmt::format("LEVEL {}", static_cast<long long>(_countUp.Of(tally.highestWindmill, now))));
    // The amount counts up as a double, and a plain cast of a double outside the int32 range is
    // undefined behaviour, hence SaturateToInt32 before formatting.
    Write(_earnedText,
          Extension::FormatNumberText(SaturateToInt32(_countUp.Of(static_cast<double>(tally.earned), now))));
    // This figure does not count up: with the current level at 3 it reads 4 from the first draw.
    Write(_nextLevelText, fmt::format(fmt::runtime(_nextLevelFormat), levels->CurrentLevelNo() + 1));
}

}  // namespace game
