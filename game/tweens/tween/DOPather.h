// DOPather: moves a transform along a path of waypoints (world or local).
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "game/tweens/tween/Tween.h"

namespace game {

class DOPather : public Tween {
public:
    std::vector<glm::vec3> Path;
    engine::PathType PathType = engine::PathType::Linear;
    engine::PathMode PathMode = engine::PathMode::Ignore;
    int Resolution = 10;
    glm::vec4 PathColor{0, 1, 0, 1};  // opaque green: how an editor draws the path
    bool IsLocal = false;

    // A component that is not a transform reaches the engine as no target: the tween
    // then ends at its first update, with a warning.
    engine::Tween GetTween(engine::Component* component) const override;
    static void Describe(engine::TypeBuilder<DOPather>& type);
};

}  // namespace game
