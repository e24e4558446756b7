// NewWindmillBanner: the moment a merge makes a windmill level the player has never made
// before, it says so large ("NEW WINDMILL!" and the level) for a moment.
// Depends on: ListeningBehaviour, FeedbackEvents (EntityMergedEvent), EventManager, ControllerHub,
// LevelController (IsNewHighestWindmill), engine/text, engine/tween, fmt.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/frame/ListeningBehaviour.h"

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

namespace game {

class Entity;
class LevelController;

class NewWindmillBanner : public ListeningBehaviour {
public:
    bool IsShowing() const;

    static void Describe(engine::TypeBuilder<NewWindmillBanner>& type);

protected:
    void AddListeners(EventListeners& listeners) override;

private:
    void OnControllersPopulated();
    void OnEntityMerged(Entity& merged);
    void OnLevelLoaded();

    engine::Ref<engine::GameObject> _banner;
    engine::Ref<engine::TextLabel> _levelText;
    std::string _levelFormat = "LEVEL {0}";
    float _showSeconds = 1.6f;
    engine::Ref<LevelController> _levelController;
    engine::Tween _hide;
};

}  // namespace game
