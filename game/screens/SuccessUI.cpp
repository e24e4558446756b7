#include "game/screens/SuccessUI.h"

#include "game/frame/EventManager.h"

void SuccessUI::Describe(engine::TypeBuilder<SuccessUI>& type) { type.Base<BaseUI>().Component(); }

void SuccessUI::AddListeners(EventListeners& listeners) {
    BaseUI::AddListeners(listeners);
    listeners.Add(EventManager::LevelLoadedEvent, &SuccessUI::OnLevelLoaded);
    listeners.Add(EventManager::LevelSuccessEvent, &SuccessUI::OnLevelSuccess);
}
