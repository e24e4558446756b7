#include "game/tweens/tween/DOJumper.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"

namespace game {

void DOJumper::Describe(engine::TypeBuilder<DOJumper>& type) {
    type.Base<Tween>()
        .Asset()
        .Field("EndPosition", &DOJumper::EndPosition)
        .Field("JumpPower", &DOJumper::JumpPower)
        .Field("JumpCount", &DOJumper::JumpCount)
        .Field("SnapValues", &DOJumper::SnapValues)
        .Field("IsLocal", &DOJumper::IsLocal);
}

engine::Tween DOJumper::GetTween(engine::Component* component) const {
    engine::Transform& target = RequireTransform(component, "DOJumper");
    // Flagged axes keep the world position, even for a local jump, where they are then
    // taken as local coordinates.
    const glm::vec3 v = EndPosition.GetValue(target.Position());
    engine::Tweens& tweens = EngineFor(component);
    return IsLocal ? tweens.LocalJump(target, v, JumpPower, JumpCount, Duration, SnapValues)
                   : tweens.Jump(target, v, JumpPower, JumpCount, Duration, SnapValues);
}

}  // namespace game
