/*
 * Builds the engine tween for a UI rectangle's anchored position from the asset's fields. Flagged
 * axes of the target are first filled from the current position, then Type picks a shake, a punch
 * or, for any other value, a plain move.
 */
#include "game/tweens/tween/DOAnchorMover.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace game {

void DOAnchorMover::Describe(engine::TypeBuilder<DOAnchorMover>& type) {
    type.Base<Tween>()
        .Asset()
        .Field("TargetPosition", &DOAnchorMover::TargetPosition)
        .Field("Type", &DOAnchorMover::Type)
        .Field("Vibrato", &DOAnchorMover::Vibrato)
        .Field("Elasticity", &DOAnchorMover::Elasticity)
        .Field("Randomness", &DOAnchorMover::Randomness)
        .Field("Fadeout", &DOAnchorMover::Fadeout)
        .Field("From", &DOAnchorMover::From)
        .Field("SetFromPosition", &DOAnchorMover::SetFromPosition)
        .Field("FromPosition", &DOAnchorMover::FromPosition)
        .Field("SnapValues", &DOAnchorMover::SnapValues);
}

engine::Tween DOAnchorMover::GetTween(engine::Component* component) const {
    engine::RectTransform& target = RequireRect(component, "DOAnchorMover");
    // With only the x axis flagged, a stored (5, 40) and a current (100, 0) resolve to (100, 40),
    // so a move leaves x where it is.
    const glm::vec2 v = TargetPosition.GetValue(target.anchoredPosition);
    engine::Tweens& tweens = EngineFor(component);
    switch (Type) {
        case DOType::Shake:
            return tweens.ShakeAnchorPos(target, Duration, v, ShakeSettings(Vibrato, Randomness, SnapValues, Fadeout));
        case DOType::Punch:
            return tweens.PunchAnchorPos(target, v, Duration, PunchSettings(Vibrato, Elasticity, SnapValues));
        default:
            break;
    }
    // A shake or punch has already returned, so the From fields affect only the plain move.
    return MadeFrom(tweens.AnchorPos(target, v, Duration, SnapValues), From, SetFromPosition, FromPosition);
}

}  // namespace game
