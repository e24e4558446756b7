// Rect: an axis-aligned rectangle in screen pixels or canvas units (min bottom left).
#pragma once
#include <glm/glm.hpp>

namespace engine {

struct Rect {
    glm::vec2 min{0};
    glm::vec2 max{0};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) / 2.0f; }
    // Edges count as inside, so neighbouring controls never leave a gap between them.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
