#include "game/frame/ControllerHub.h"

#include <exception>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/frame/EventManager.h"
#include "game/frame/UIManager.h"

namespace game {

void ControllerHub::Describe(engine::TypeBuilder<ControllerHub>& type) {
    type.Base<engine::Behaviour>()
        .Component()
        .Field("_controllersPriorityList", &ControllerHub::_controllersPriorityList)
        .Field("_targetFrameRate", &ControllerHub::_targetFrameRate);
}

void ControllerHub::Start() {
    if (!IsInstance()) return;  // a duplicate on its way out; the first hub keeps the registry
    GetWorld().GetTime().SetTargetFrameRate(_targetFrameRate);
    // Screens first, whatever the scene order: restoring windmills during Init can reach the
    // HUD. A fault in the screen list must not stop the controllers: it is reported once
    // they have all been registered and initialised.
    std::exception_ptr screenFailure;
    if (UIManager* screens = UIManager::Instance()) {
        try {
            screens->PopulateDictionary();
        } catch (...) {
            screenFailure = std::current_exception();
        }
    }
    PopulateDictionary();
    InitControllers();
    if (screenFailure) std::rethrow_exception(screenFailure);
}

void ControllerHub::PopulateDictionary() {
    for (std::size_t i = 0; i < _controllersPriorityList.size(); ++i) {
        BaseController* controller = _controllersPriorityList[i].Get();
        if (!controller)
            throw EmptyEntryError("ControllerHub: entry " + std::to_string(i) +
                                  " of _controllersPriorityList is empty");
        controllers.Add(typeid(*controller), controller);
    }
    EventManager::ControllersPopulatedEvent.Raise();
}

void ControllerHub::InitControllers() {
    for (const auto& [type, controller] : controllers) {
        if (!controller)
            throw KeyNotFoundError("ControllerHub: the controller registered as " + TypeName(type) + " was destroyed");
        controller->Init();
    }
    EventManager::ControllersInitializedEvent.Raise();
}

}  // namespace game
