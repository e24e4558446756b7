// RectTransform: the rectangle of a UI element, laid out inside its parent's rectangle.
// Anchors are fractions of the parent's rectangle (0,0 bottom left, 1,1 top right); the
// anchored position is the pivot's offset from the anchor point in canvas units; the
// size delta is the size beyond the anchors' span (the full size when both anchors meet).
#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class RectTransform final : public Component {
public:
    glm::vec2 anchoredPosition{0, 0};
    glm::vec2 sizeDelta{100, 100};
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
};

}  // namespace engine
