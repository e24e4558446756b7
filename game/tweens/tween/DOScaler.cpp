/*
 * Builds the engine tween for a scale asset: the target vector is resolved against the transform's
 * local scale at that moment, then used as shake strength, punch vector or end scale. Nothing is
 * written to the asset, and a missing or wrong target throws before a tween exists.
 */
#include "game/tweens/tween/DOScaler.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"

namespace game {

void DOScaler::Describe(engine::TypeBuilder<DOScaler>& type) {
    type.Base<Tween>()
        .Asset()
        .Field("TargetScale", &DOScaler::TargetScale)
        .Field("Type", &DOScaler::Type)
        .Field("Vibrato", &DOScaler::Vibrato)
        .Field("Elasticity", &DOScaler::Elasticity)
        .Field("Randomness", &DOScaler::Randomness)
        .Field("Fadeout", &DOScaler::Fadeout)
        .Field("From", &DOScaler::From)
        .Field("SetFromScale", &DOScaler::SetFromScale)
        .Field("FromScale", &DOScaler::FromScale);
}

engine::Tween DOScaler::GetTween(engine::Component* component) const {
    engine::Transform& target = RequireTransform(component, "DOScaler");
    const glm::vec3 v = TargetScale.GetValue(target.LocalScale());
    engine::Tweens& tweens = EngineFor(component);
    switch (Type) {
        case DOType::Shake:
            return tweens.ShakeScale(target, Duration, v, ShakeSettings(Vibrato, Randomness, false, Fadeout));
        case DOType::Punch:
            return tweens.PunchScale(target, v, Duration, PunchSettings(Vibrato, Elasticity, false));
        default:
            break;
    }
    // With From and SetFromScale on and FromScale 0, the tween starts at zero scale. With
    // SetFromScale off, FromScale is ignored.
    return MadeFrom(tweens.Scale(target, v, Duration), From, SetFromScale, FromScale);
}

}  // namespace game
