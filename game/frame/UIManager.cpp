#include "game/frame/UIManager.h"

#include <map>
#include <string>
#include <typeindex>

#include "engine/content/ValidationContext.h"
#include "engine/core/TypeRegistry.h"
#include "game/frame/EventManager.h"
#include "game/frame/TypeName.h"

namespace game {

void UIManager::Describe(engine::TypeBuilder<UIManager>& type) {
    type.Base<engine::Behaviour>()
        .Component()
        .Field("_uiPriorityList", &UIManager::_uiPriorityList)
        .Validate([](const UIManager& manager, engine::ValidationContext& v) {
            // Screens are registered under their types: a second of one type stops start-up.
            std::map<std::type_index, std::size_t> first;
            for (std::size_t i = 0; i < manager._uiPriorityList.size(); ++i) {
                const BaseUI* screen = v.Resolve(manager._uiPriorityList[i]);
                if (!screen) continue;
                const auto [at, added] = first.emplace(typeid(*screen), i);
                if (!added)
                    v.Error("_uiPriorityList/" + std::to_string(i), "a second screen of type " +
                                                                        TypeName(typeid(*screen)) + " (entry " +
                                                                        std::to_string(at->second) + " is one)");
            }
        });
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

}  // namespace game
