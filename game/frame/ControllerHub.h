// ControllerHub: the registry of the game's controllers. Before its first frame it
// registers every controller of its authored priority list under its concrete type,
// announces ControllersPopulatedEvent, calls each controller's Init in list order and
// announces ControllersInitializedEvent. Other components find controllers with
// ControllerHub::Get<T>(), by exact type.
//
// The screens are registered first (UIManager), whatever the order of the two in the
// scene: restoring windmills that fill every point reaches the HUD during Init.
//
// Depends on: Singleton, BaseController, TypeDictionary, EventManager, UIManager.
#pragma once
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "game/frame/BaseController.h"
#include "game/frame/RegistryError.h"
#include "game/frame/Singleton.h"
#include "game/frame/TypeDictionary.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class ControllerHub : public Singleton<ControllerHub> {
public:
    static void Describe(engine::TypeBuilder<ControllerHub>& type);

    // The controller registered under exactly T (not a base of it).
    template <class T>
    static T& Get();

    // Authored: the registration order, and therefore the Init order.
    void SetControllersPriorityList(std::vector<engine::Ref<BaseController>> list) {
        _controllersPriorityList = std::move(list);
    }
    const std::vector<engine::Ref<BaseController>>& ControllersPriorityList() const { return _controllersPriorityList; }

    int _targetFrameRate = 60;

protected:
    void Start() override;

private:
    void PopulateDictionary();
    void InitControllers();

    std::vector<engine::Ref<BaseController>> _controllersPriorityList;
    TypeDictionary<engine::Ref<BaseController>> controllers{"ControllerHub"};
};

template <class T>
T& ControllerHub::Get() {
    static_assert(std::is_base_of_v<BaseController, T>, "ControllerHub holds controllers only");
    ControllerHub* hub = Instance();
    if (!hub)
        throw NoInstanceError("ControllerHub has no instance yet: Get<" + TypeName(typeid(T)) + ">() came too early");
    BaseController* controller = hub->controllers.At(typeid(T)).Get();
    if (!controller)
        throw KeyNotFoundError("ControllerHub: the controller registered as " + TypeName(typeid(T)) + " was destroyed");
    return static_cast<T&>(*controller);
}

}  // namespace game
