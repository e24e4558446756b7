// TutorailUI: the tutorial overlay, shown while a level is played and hidden when it
// ends. Its hands and arrows are authored. It keeps the level controller, for tutorial
// steps that read the level. A tip is for learning: it can be kept to the first levels and to
// players who have not yet merged a few times.
// Depends on: BaseUI, EventManager, FeedbackEvents (EntityMergedEvent), ControllerHub (LevelController),
// engine/io (Preferences: the merges made).
#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/frame/BaseUI.h"

namespace game {

class Entity;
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
    void OnLevelLoaded();
    void OnEntityMerged(Entity& merged);
    bool StillLearning() const;

    // 0: every level; else shown up to this level number.
    std::int32_t _lastLevelNo = 0;
    // 0: never learnt; else hidden for good once the player has merged this often.
    std::int32_t _mergesToLearn = 0;
    void OnLevelSuccess() { Hide(); }
    void OnLevelFail() { Hide(); }

    engine::Ref<LevelController> _levelController;
};

}  // namespace game
