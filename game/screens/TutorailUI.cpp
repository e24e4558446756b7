/*
 * Puts the tutorial overlay up or down as level events arrive. A level load asks StillLearning and
 * shows or hides the panel by the answer; a merge asks again but can only hide it, and a level's
 * end hides it without asking.
 */
#include "game/screens/TutorailUI.h"

#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/EventManager.h"
#include "game/frame/FeedbackEvents.h"
#include "game/levels/LevelController.h"
#include "game/util/Consts.h"

namespace game {

void TutorailUI::Describe(engine::TypeBuilder<TutorailUI>& type) {
    type.Base<BaseUI>()
        .Component()
        .Field("_lastLevelNo", &TutorailUI::_lastLevelNo)
        .Field("_mergesToLearn", &TutorailUI::_mergesToLearn);
}

void TutorailUI::AddListeners(EventListeners& listeners) {
    BaseUI::AddListeners(listeners);
    listeners.Add(EventManager::ControllersPopulatedEvent, &TutorailUI::OnControllersPopulated);
    listeners.Add(EventManager::LevelLoadedEvent, &TutorailUI::OnLevelLoaded);
    listeners.Add(EventManager::LevelSuccessEvent, &TutorailUI::OnLevelSuccess);
    listeners.Add(EventManager::LevelFailEvent, &TutorailUI::OnLevelFail);
    listeners.Add(FeedbackEvents::EntityMergedEvent, &TutorailUI::OnEntityMerged);
}

// Two limits must both allow the tip, and a limit of 0 is off. With _mergesToLearn 3, a stored
// count of 3 ends it whatever the level; with _lastLevelNo 2, level 2 still shows it and level 3
// does not.
bool TutorailUI::StillLearning() const {
    if (_mergesToLearn > 0 && GetWorld().Prefs().GetInt(Consts::PrefKeys::MERGES, 0) >= _mergesToLearn) return false;
    return _lastLevelNo <= 0 || ControllerHub::Get<LevelController>().CurrentLevelNo() <= _lastLevelNo;
}

void TutorailUI::OnLevelLoaded() {
    if (StillLearning())
        Show();
    else
        Hide();
}

// The level controller has counted the merge before raising the channel.
void TutorailUI::OnEntityMerged(Entity&) {
    if (!StillLearning()) Hide();
}

void TutorailUI::OnControllersPopulated() { _levelController = &ControllerHub::Get<LevelController>(); }

LevelController* TutorailUI::Levels() const { return _levelController.Get(); }

}  // namespace game
