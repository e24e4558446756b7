#include "game/tweens/tween/TweenDOer.h"

#include <stdexcept>

#include <fmt/format.h>

namespace game {

engine::Tween TweenDOer::GetTween() const {
    if (!Tween) throw std::invalid_argument(fmt::format("TweenDOer '{}': no Tween asset", Name));
    engine::Tween tween = Tween->GetTween(Target.Get());
    try {
        Finish(tween, Tween->Ease, Tween->LoopCount, Tween->LoopType, Tween->Delay, Tween->IgnoreTimeScale);
    } catch (...) {
        tween.Kill();  // half set up: it must not play on
        throw;
    }
    return tween;
}

}  // namespace game
