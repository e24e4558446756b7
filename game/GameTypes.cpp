#include "game/GameTypes.h"

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "game/frame/BaseController.h"
#include "game/frame/BaseUI.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/GameSceneLoader.h"
#include "game/frame/ListeningBehaviour.h"
#include "game/frame/UIManager.h"

void RegisterGameTypes() {
    // The engine's base behaviour, unless the engine has registered it already.
    if (!engine::TypeRegistry::Global().Find(typeid(engine::Behaviour))) engine::TypeBuilder<engine::Behaviour>("Behaviour");

    // frame/
    ListeningBehaviour::Describe();
    BaseController::Describe();
    BaseUI::Describe();
    ControllerHub::Describe();
    UIManager::Describe();
    GameSceneLoader::Describe();
}
