// RaycastHit: what a physics ray cast met. The pointers are valid until the objects
// are destroyed; keep a Ref to hold on to them longer. A default hit (no collider)
// has the zero vector as its point.
#pragma once
#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body; null when it has none
};

}  // namespace engine
