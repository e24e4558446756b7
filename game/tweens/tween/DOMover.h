// DOMover: moves a transform to a point (world or local), or punches or shakes its
// position with the resolved vector.
#pragma once
#include <glm/glm.hpp>

#include "game/tweens/general/SelectiveVector3.h"
#include "game/tweens/tween/DOType.h"
#include "game/tweens/tween/Tween.h"

namespace game {

class DOMover : public Tween {
public:
    SelectiveVector3 TargetPosition;
    DOType Type = DOType::Default;
    int Vibrato = 10;
    int Elasticity = 1;
    float Randomness = 90.0f;
    bool Fadeout = true;
    bool From = false;
    bool SetFromPosition = false;
    glm::vec3 FromPosition{0};
    bool IsLocal = false;
    bool SnapValues = false;

    engine::Tween GetTween(engine::Component* component) const override;
    TargetKind Needs() const override { return TargetKind::Transform; }
    static void Describe(engine::TypeBuilder<DOMover>& type);
};

}  // namespace game
