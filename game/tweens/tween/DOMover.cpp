/*
 * Builds the engine tween for a transform's position from the asset's fields. Flagged target axes
 * are filled from the current position, read in the space IsLocal selects, and Type then picks a
 * shake, a punch or, for any other value, a move in that same space.
 */
#include "game/tweens/tween/DOMover.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"

namespace game {

void DOMover::Describe(engine::TypeBuilder<DOMover>& type) {
    type.Base<Tween>()
        .Asset()
        .Field("TargetPosition", &DOMover::TargetPosition)
        .Field("Type", &DOMover::Type)
        .Field("Vibrato", &DOMover::Vibrato)
        .Field("Elasticity", &DOMover::Elasticity)
        .Field("Randomness", &DOMover::Randomness)
        .Field("Fadeout", &DOMover::Fadeout)
        .Field("From", &DOMover::From)
        .Field("SetFromPosition", &DOMover::SetFromPosition)
        .Field("FromPosition", &DOMover::FromPosition)
        .Field("IsLocal", &DOMover::IsLocal)
        .Field("SnapValues", &DOMover::SnapValues);
}

engine::Tween DOMover::GetTween(engine::Component* component) const {
    engine::Transform& target = RequireTransform(component, "DOMover");
    // Must match the space of the move below: under an unrotated, unscaled parent at x 10, a child
    // at local x 2 is at world x 12, and mixing the two would shift a flagged axis by 10.
    const glm::vec3 current = IsLocal ? target.LocalPosition() : target.Position();
    const glm::vec3 v = TargetPosition.GetValue(current);
    engine::Tweens& tweens = EngineFor(component);
    switch (Type) {
        case DOType::Shake:
            return tweens.ShakePosition(target, Duration, v, ShakeSettings(Vibrato, Randomness, SnapValues, Fadeout));
        case DOType::Punch:
            return tweens.PunchPosition(target, v, Duration, PunchSettings(Vibrato, Elasticity, SnapValues));
        default:
            break;
    }
    engine::Tween move =
        IsLocal ? tweens.LocalMove(target, v, Duration, SnapValues) : tweens.Move(target, v, Duration, SnapValues);
    // Only moves get this far, so the From fields do nothing for a shake or punch.
    return MadeFrom(move, From, SetFromPosition, FromPosition);
}

}  // namespace game
