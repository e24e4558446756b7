#include "game/screens/TutorailUI.h"

#include "game/frame/EventManager.h"

void TutorailUI::Describe(engine::TypeBuilder<TutorailUI>& type) { type.Base<BaseUI>().Component(); }

void TutorailUI::AddListeners(EventListeners& listeners) {
    BaseUI::AddListeners(listeners);
    listeners.Add(EventManager::LevelLoadedEvent, &TutorailUI::OnLevelLoaded);
    listeners.Add(EventManager::LevelSuccessEvent, &TutorailUI::OnLevelSuccess);
    listeners.Add(EventManager::LevelFailEvent, &TutorailUI::OnLevelFail);
}
