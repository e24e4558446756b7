/*
 * Hides the screen when a level loads and shows it when one fails, through listeners added after
 * BaseUI's own.
 */
#include "game/screens/FailUI.h"

#include "game/frame/EventManager.h"

namespace game {

void FailUI::Describe(engine::TypeBuilder<FailUI>& type) { type.Base<BaseUI>().Component(); }

void FailUI::AddListeners(EventListeners& listeners) {
    BaseUI::AddListeners(listeners);
    listeners.Add(EventManager::LevelLoadedEvent, &FailUI::OnLevelLoaded);
    listeners.Add(EventManager::LevelFailEvent, &FailUI::OnLevelFail);
}

}  // namespace game
