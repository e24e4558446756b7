#include "game/tweens/tween/DOLookAt.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"

namespace DOPlayer::Tween {

void DOLookAt::Describe() {
    Tween::Describe();
    engine::TypeBuilder<DOLookAt>("DOLookAt").Base<Tween>();
}

engine::Tween DOLookAt::GetTween(engine::Component* component) const {
    auto* target = dynamic_cast<engine::Transform*>(component);
    return EngineFor(component).LookAt(target, TargetPosition, Duration, AxisConstraint, Up);
}

}  // namespace DOPlayer::Tween
