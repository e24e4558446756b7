// UIManager: the registry of the game's screens, built like the controller hub: an
// authored list registered under each screen's concrete type, UIsPopulatedEvent when
// the registry is complete, and the typed lookup UIManager::Get<T>().
//
// The registry is filled once. The controller hub asks for it before it registers its
// controllers, so screens are always found during the controllers' Init; if the
// manager's own first frame comes first, it fills the registry itself.
//
// Depends on: Singleton, BaseUI, TypeDictionary, EventManager.
#pragma once
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "game/frame/BaseUI.h"
#include "game/frame/RegistryError.h"
#include "game/frame/Singleton.h"
#include "game/frame/TypeDictionary.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class UIManager : public Singleton<UIManager> {
public:
    static void Describe(engine::TypeBuilder<UIManager>& type);

    // The screen registered under exactly T (not a base of it).
    template <class T>
    static T& Get();

    // Registers every screen of the authored list, then raises UIsPopulatedEvent;
    // only the first call does anything.
    void PopulateDictionary();
    bool IsPopulated() const { return _populated; }

    // Authored: the screens, in registration order.
    void SetUIPriorityList(std::vector<engine::Ref<BaseUI>> list) { _uiPriorityList = std::move(list); }
    const std::vector<engine::Ref<BaseUI>>& UIPriorityList() const { return _uiPriorityList; }

protected:
    void Start() override;

private:
    std::vector<engine::Ref<BaseUI>> _uiPriorityList;
    TypeDictionary<engine::Ref<BaseUI>> _uis{"UIManager"};
    bool _populated = false;
};

template <class T>
T& UIManager::Get() {
    static_assert(std::is_base_of_v<BaseUI, T>, "UIManager holds screens only");
    UIManager* manager = Instance();
    if (!manager)
        throw NoInstanceError("UIManager has no instance yet: Get<" + TypeName(typeid(T)) + ">() came too early");
    BaseUI* screen = manager->_uis.At(typeid(T)).Get();
    if (!screen)
        throw KeyNotFoundError("UIManager: the screen registered as " + TypeName(typeid(T)) + " was destroyed");
    return static_cast<T&>(*screen);
}

}  // namespace game
