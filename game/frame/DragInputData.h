// DragInputData: what DragInputEvent tells about a finger that moved.
#pragma once
#include <glm/vec3.hpp>

namespace game {

struct DragInputData {
    // The world point under the finger on the ground layer.
    glm::vec3 WorldPosition{0, 0, 0};
    // The finger's id (engine::Finger::Index): with two fingers down, the drags of each.
    int FingerId = 0;
};

}  // namespace game
