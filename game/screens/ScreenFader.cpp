/*
 * Runs a fade as a routine spread over frames: the cover's opacity rises to 1, the level restarts
 * behind it, and the opacity falls back to 0. The _fading flag spans the whole run and keeps a
 * second one from starting.
 */
#include "game/screens/ScreenFader.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/frame/ControllerHub.h"
#include "game/levels/LevelController.h"

namespace game {

void ScreenFader::Describe(engine::TypeBuilder<ScreenFader>& type) {
    type.Base<engine::Behaviour>()
        .Component()
        .Field("_cover", &ScreenFader::_cover)
        .Required()
        .Field("_outSeconds", &ScreenFader::_outSeconds)
        .Field("_inSeconds", &ScreenFader::_inSeconds)
        .Method("FadeToNextLevel", &ScreenFader::FadeToNextLevel);
}

void ScreenFader::FadeToNextLevel() {
    // A second tap would otherwise start another routine, and the level would restart twice.
    if (_fading) return;
    _fading = true;
    StartRoutine(Fade());
}

void ScreenFader::SetOpacity(float opacity) {
    engine::Graphic* cover = _cover.Get();
    if (!cover) return;
    cover->color.w = opacity;
    // Cleared, it is not there at all: no draw and no taps caught.
    cover->GetGameObject().SetActive(opacity > 0);
}

// On the unscaled clock: the level change must not wait for a time scale.
engine::Routine ScreenFader::Fade() {
    // With _outSeconds at 0 the loop is skipped, so the division by it never happens. At 0.15 s of
    // 0.3 s the opacity is 0.5.
    for (float t = 0; t < _outSeconds; t += GetWorld().GetTime().UnscaledDeltaTime()) {
        SetOpacity(std::clamp(t / _outSeconds, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
    // The loop's last step can stop short of 1, so full cover is set here and given a frame before
    // the level changes.
    SetOpacity(1);
    co_await engine::NextFrame();
    ControllerHub::Get<LevelController>().RestartLevel();
    for (float t = 0; t < _inSeconds; t += GetWorld().GetTime().UnscaledDeltaTime()) {
        SetOpacity(1 - std::clamp(t / _inSeconds, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
    // Exactly 0 is needed, because only then does SetOpacity switch the cover off.
    SetOpacity(0);
    _fading = false;
}

}  // namespace game
