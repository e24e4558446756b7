// ScreenFader: a panel over everything that darkens the screen, lets the level change
// behind it and clears again, so a new level fades in instead of cutting. The success
// screen's button calls FadeToNextLevel.
// Depends on: ControllerHub, LevelController (RestartLevel), engine/ui (Panel), engine/core
// (routines).
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Graphic;
}  // namespace engine

namespace game {

class ScreenFader : public engine::Behaviour {
public:
    // Darken, start the next level, clear. A second call while fading does nothing.
    void FadeToNextLevel();
    bool IsFading() const { return _fading; }

    static void Describe(engine::TypeBuilder<ScreenFader>& type);

private:
    engine::Routine Fade();
    void SetOpacity(float opacity);

    engine::Ref<engine::Graphic> _cover;
    float _outSeconds = 0.3f;
    float _inSeconds = 0.45f;
    bool _fading = false;
};

}  // namespace game
