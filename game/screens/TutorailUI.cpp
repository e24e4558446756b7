#include "game/screens/TutorailUI.h"

#include "game/frame/ControllerHub.h"
#include "game/frame/EventManager.h"
#include "game/levels/LevelController.h"

void TutorailUI::Describe(engine::TypeBuilder<TutorailUI>& type) { type.Base<BaseUI>().Component(); }

void TutorailUI::AddListeners(EventListeners& listeners) {
    BaseUI::AddListeners(listeners);
    listeners.Add(EventManager::ControllersPopulatedEvent, &TutorailUI::OnControllersPopulated);
    listeners.Add(EventManager::LevelLoadedEvent, &TutorailUI::OnLevelLoaded);
    listeners.Add(EventManager::LevelSuccessEvent, &TutorailUI::OnLevelSuccess);
    listeners.Add(EventManager::LevelFailEvent, &TutorailUI::OnLevelFail);
}

void TutorailUI::OnControllersPopulated() { _levelController = &ControllerHub::Get<LevelController>(); }

LevelController* TutorailUI::Levels() const { return _levelController.Get(); }
