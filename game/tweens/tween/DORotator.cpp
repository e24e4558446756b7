/*
 * Builds the engine tween for a rotation asset: it reads the transform's current Euler angles,
 * resolves the target vector against them and hands the result to a shake, a punch or a plain
 * rotation. The target arrives as an argument and the method is const, so one asset can serve
 * several targets. The timing fields other than Duration are left to the caller.
 */
#include "game/tweens/tween/DORotator.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"

namespace game {

void DORotator::Describe(engine::TypeBuilder<DORotator>& type) {
    type.Base<Tween>()
        .Asset()
        .Field("TargetRotation", &DORotator::TargetRotation)
        .Field("Type", &DORotator::Type)
        .Field("Vibrato", &DORotator::Vibrato)
        .Field("Elasticity", &DORotator::Elasticity)
        .Field("Randomness", &DORotator::Randomness)
        .Field("Fadeout", &DORotator::Fadeout)
        .Field("RotateMode", &DORotator::RotateMode)
        .Field("From", &DORotator::From)
        .Field("SetFromRotation", &DORotator::SetFromRotation)
        .Field("FromRotation", &DORotator::FromRotation)
        .Field("IsLocal", &DORotator::IsLocal);
}

engine::Tween DORotator::GetTween(engine::Component* component) const {
    engine::Transform& target = RequireTransform(component, "DORotator");
    // Euler angles each in 0 to 360, as the engine reads them.
    const glm::vec3 current = IsLocal ? target.LocalEulerAngles() : target.EulerAngles();
    // Resolved once, when the tween is built; later turns of the transform do not change this
    // vector.
    const glm::vec3 v = TargetRotation.GetValue(current);
    engine::Tweens& tweens = EngineFor(component);
    switch (Type) {
        case DOType::Shake:
            return tweens.ShakeRotation(target, Duration, v, ShakeSettings(Vibrato, Randomness, false, Fadeout));
        case DOType::Punch:
            return tweens.PunchRotation(target, v, Duration, PunchSettings(Vibrato, Elasticity, false));
        default:
            break;
    }
    // Shake and punch have returned by now, so RotateMode and the From fields count only here.
    // IsLocal must pick the same space as the angles read above.
    engine::Tween rotate =
        IsLocal ? tweens.LocalRotate(target, v, Duration, RotateMode) : tweens.Rotate(target, v, Duration, RotateMode);
    return MadeFrom(rotate, From, SetFromRotation, FromRotation);
}

}  // namespace game
