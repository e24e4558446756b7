// Ray: a half-line in world space, as cameras make them from screen points and as
// physics ray casts take them. The direction need not be unit length.
#pragma once
#include <glm/glm.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};

    glm::vec3 GetPoint(float distance) const { return origin + glm::normalize(direction) * distance; }
};

}  // namespace engine
