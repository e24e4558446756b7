#include "game/GameTypes.h"

#include "engine/core/CoreTypes.h"
#include "game/frame/BaseController.h"
#include "game/frame/BaseUI.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/GameSceneLoader.h"
#include "game/frame/ListeningBehaviour.h"
#include "game/frame/UIManager.h"
#include "game/tweens/tween/TweenPlayerTypes.h"

void RegisterGameTypes() {
    engine::DescribeCoreTypes();

    // frame/
    ListeningBehaviour::Describe();
    BaseController::Describe();
    BaseUI::Describe();
    ControllerHub::Describe();
    UIManager::Describe();
    GameSceneLoader::Describe();

    // tweens/
    DOPlayer::Tween::DescribeTweenPlayerTypes();
}
