// DOAnchorMover: moves a UI rectangle's anchored position to a point, or punches or
// shakes it with the resolved vector.
#pragma once
#include <glm/glm.hpp>

#include "game/tweens/general/SelectiveVector2.h"
#include "game/tweens/tween/DOType.h"
#include "game/tweens/tween/Tween.h"

namespace game {

class DOAnchorMover : public Tween {
public:
    SelectiveVector2 TargetPosition;
    DOType Type = DOType::Default;
    int Vibrato = 10;
    int Elasticity = 1;
    float Randomness = 90.0f;
    bool Fadeout = true;
    bool From = false;
    bool SetFromPosition = false;
    glm::vec2 FromPosition{0};
    bool SnapValues = false;

    engine::Tween GetTween(engine::Component* component) const override;
    TargetKind Needs() const override { return TargetKind::RectTransform; }
    static void Describe(engine::TypeBuilder<DOAnchorMover>& type);
};

}  // namespace game
