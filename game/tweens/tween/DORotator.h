// DORotator: rotates a transform to Euler angles (world or local) with a rotate mode,
// or punches or shakes its rotation with the resolved angles.
#pragma once
#include <glm/glm.hpp>

#include "game/tweens/general/SelectiveVector3.h"
#include "game/tweens/tween/DOType.h"
#include "game/tweens/tween/Tween.h"

namespace game {

class DORotator : public Tween {
public:
    SelectiveVector3 TargetRotation;  // Euler degrees
    DOType Type = DOType::Default;
    int Vibrato = 10;
    int Elasticity = 1;
    float Randomness = 90.0f;
    bool Fadeout = true;
    engine::RotateMode RotateMode = engine::RotateMode::Fast;
    bool From = false;
    bool SetFromRotation = false;
    glm::vec3 FromRotation{0};  // Euler degrees
    bool IsLocal = false;

    engine::Tween GetTween(engine::Component* component) const override;
    TargetKind Needs() const override { return TargetKind::Transform; }
    static void Describe(engine::TypeBuilder<DORotator>& type);
};

}  // namespace game
