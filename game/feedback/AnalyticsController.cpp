/*
 * Subscribes to the level start, success and fail events with handlers whose bodies are empty, so
 * a raised event has no effect here.
 */
#include "game/feedback/AnalyticsController.h"

#include "game/frame/ControllerHub.h"
#include "game/frame/EventManager.h"
#include "game/levels/LevelController.h"

namespace game {

void AnalyticsController::Describe(engine::TypeBuilder<AnalyticsController>& type) {
    type.Base<BaseController>().Component();
}

void AnalyticsController::Init() {
    BaseController::Init();
    _levelController = &ControllerHub::Get<LevelController>();
}

void AnalyticsController::AddListeners(EventListeners& listeners) {
    // The base call comes first, so whatever BaseController subscribes to is kept beside these
    // three.
    BaseController::AddListeners(listeners);
    listeners.Add(EventManager::LevelStartEvent, &AnalyticsController::OnLevelStart);
    listeners.Add(EventManager::LevelSuccessEvent, &AnalyticsController::OnLevelSuccess);
    listeners.Add(EventManager::LevelFailEvent, &AnalyticsController::OnLevelFail);
}

}  // namespace game
