// UiVertex: a corner of a screen-space quad, in pixels from the bottom left of the viewport.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace platform {

struct UiVertex {
    glm::vec2 position{0};
    glm::vec2 uv{0};
    glm::vec4 colour{1};
};

}  // namespace platform
