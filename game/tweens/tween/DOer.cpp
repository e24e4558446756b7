/*
 * Applies an entry's timing and callback lists to a tween that has just been built.
 */
#include "game/tweens/tween/DOer.h"

namespace game {

void DOer::Finish(engine::Tween& tween, engine::Ease ease, int loopCount, engine::LoopType loopType, float delay,
                  bool ignoreTimeScale) const {
    tween.SetEase(ease).SetLoops(loopCount, loopType).SetDelay(delay).SetUpdate(ignoreTimeScale);
    // An empty list registers nothing, so the tween carries no needless callback.
    if (!OnStart.Empty()) tween.OnStart(Invoker(OnStart));
    if (!OnComplete.Empty()) tween.OnComplete(Invoker(OnComplete));
}

std::function<void()> DOer::Invoker(const engine::CallbackList& list) {
    return [list] { list.Invoke(); };
}

}  // namespace game
