#include "game/tweens/tween/DOPather.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"

namespace DOPlayer::Tween {

void DOPather::Describe() {
    Tween::Describe();
    engine::TypeBuilder<DOPather>("DOPather").Base<Tween>();
}

engine::Tween DOPather::GetTween(engine::Component* component) const {
    auto* target = dynamic_cast<engine::Transform*>(component);
    const engine::PathOptions options{PathType, PathMode, Resolution, PathColor};
    engine::Tweens& tweens = EngineFor(component);
    return IsLocal ? tweens.LocalPath(target, Path, Duration, options) : tweens.Path(target, Path, Duration, options);
}

}  // namespace DOPlayer::Tween
