// DOLookAt: turns a transform to look at a world point, optionally about one axis only.
#pragma once
#include <glm/glm.hpp>

#include "game/tweens/tween/Tween.h"

namespace game {

class DOLookAt : public Tween {
public:
    glm::vec3 TargetPosition{0};
    engine::AxisConstraint AxisConstraint = engine::AxisConstraint::None;
    glm::vec3 Up{0, 1, 0};

    // A component that is not a transform reaches the engine as no target: the tween
    // then ends at its first update, with a warning.
    engine::Tween GetTween(engine::Component* component) const override;
    static void Describe(engine::TypeBuilder<DOLookAt>& type);
};

}  // namespace game
