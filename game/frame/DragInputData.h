// DragInputData: what DragInputEvent tells about a finger that moved.
#pragma once
#include <glm/vec3.hpp>

struct DragInputData {
    // The world point under the finger on the ground layer.
    glm::vec3 WorldPosition{0, 0, 0};
};
