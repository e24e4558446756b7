#include "game/frame/UIManager.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "game/frame/EventManager.h"

void UIManager::Describe(engine::TypeBuilder<UIManager>& type) {
    type.Base<engine::Behaviour>().Component().Field("_uiPriorityList", &UIManager::_uiPriorityList);
}

void UIManager::Start() {
    Singleton::Awake();
    if (!IsInstance()) return;  // a duplicate on its way out; the first manager keeps the registry
    PopulateDictionary();
}

void UIManager::PopulateDictionary() {
    if (_populated) return;
    _populated = true;  // also after a failure: a failed start-up is not retried behind it
    for (std::size_t i = 0; i < _uiPriorityList.size(); ++i) {
        BaseUI* screen = _uiPriorityList[i].Get();
        if (!screen) throw EmptyEntryError("UIManager: entry " + std::to_string(i) + " of _uiPriorityList is empty");
        _uis.Add(typeid(*screen), screen);
    }
    EventManager::UIsPopulatedEvent.Raise();
}
