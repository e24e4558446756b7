#include "game/GameTypes.h"

#include "engine/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "game/frame/BaseController.h"
#include "game/frame/BaseUI.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/GameSceneLoader.h"
#include "game/frame/ListeningBehaviour.h"
#include "game/frame/UIManager.h"
#include "game/persistence/DataManager.h"
#include "game/tweens/tween/TweenPlayerTypes.h"

void RegisterGameTypes() {
    engine::DescribeEngineTypes();

    // frame/
    engine::TypeBuilder<ListeningBehaviour>("ListeningBehaviour");
    engine::TypeBuilder<BaseController>("BaseController");
    engine::TypeBuilder<BaseUI>("BaseUI");
    engine::TypeBuilder<ControllerHub>("ControllerHub");
    engine::TypeBuilder<UIManager>("UIManager");
    engine::TypeBuilder<GameSceneLoader>("GameSceneLoader");

    // persistence/
    engine::TypeBuilder<DataManager>("DataManager");

    // tweens/
    DOPlayer::Tween::DescribeTweenPlayerTypes();

    engine::TypeRegistry::Global().RequireBases();
}
