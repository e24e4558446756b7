// AnalyticsController: where level start, completion and failure are to be reported to
// the publisher's analytics service. This build reports nothing: the hooks are empty,
// kept so a publisher integration has one place to go.
// Depends on: BaseController, EventManager, ControllerHub, LevelController.
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/frame/BaseController.h"

namespace game {

class LevelController;

class AnalyticsController : public BaseController {
public:
    void Init() override;

    static void Describe(engine::TypeBuilder<AnalyticsController>& type);

protected:
    void AddListeners(EventListeners& listeners) override;

private:
    void OnLevelStart() {}
    void OnLevelSuccess() {}
    void OnLevelFail() {}
    void SendHalcyonLevelStartAnalyticsEvent() {}
    void SendHalcyonLevelCompletedAnalyticsEvent() {}
    void SendHalcyonLevelFailedAnalyticsEvent() {}

    engine::Ref<LevelController> _levelController;
};

}  // namespace game
