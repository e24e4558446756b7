#pragma once
#include <glm/glm.hpp>

namespace engine {
struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};
};
}  // namespace engine
