/*
 * Builds a tween that turns a transform towards TargetPosition.
 */
#include "game/tweens/tween/DOLookAt.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"

namespace game {

void DOLookAt::Describe(engine::TypeBuilder<DOLookAt>& type) {
    type.Base<Tween>()
        .Asset()
        .Field("TargetPosition", &DOLookAt::TargetPosition)
        .Field("AxisConstraint", &DOLookAt::AxisConstraint)
        .Field("Up", &DOLookAt::Up);
}

engine::Tween DOLookAt::GetTween(engine::Component* component) const {
    // The cast gives null for a component that is not a transform, and that null is passed on
    // rather than refused here.
    auto* target = dynamic_cast<engine::Transform*>(component);
    return EngineFor(component).LookAt(target, TargetPosition, Duration, AxisConstraint, Up);
}

}  // namespace game
