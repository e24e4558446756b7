// TutorailUI: the tutorial overlay, shown while a level is played and hidden when it
// ends. Its hands and arrows are authored. It keeps the level controller, for tutorial
// steps that read the level.
// Depends on: BaseUI, EventManager, ControllerHub (LevelController).
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/frame/BaseUI.h"

class LevelController;

class TutorailUI : public BaseUI {
public:
    // Null until ControllersPopulatedEvent.
    LevelController* Levels() const;

    static void Describe(engine::TypeBuilder<TutorailUI>& type);

protected:
    void AddListeners(EventListeners& listeners) override;

private:
    void OnControllersPopulated();
    void OnLevelLoaded() { Show(); }
    void OnLevelSuccess() { Hide(); }
    void OnLevelFail() { Hide(); }

    engine::Ref<LevelController> _levelController;
};
