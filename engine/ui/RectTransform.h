// RectTransform: the rectangle of a UI element, laid out inside its parent's rectangle.
// Anchors are fractions of the parent's rectangle (0,0 bottom left, 1,1 top right); the
// anchored position is the pivot's offset from the anchor point in canvas units; the
// size delta is the size beyond the anchors' span (the full size when both anchors meet).
//
// The parent rectangle is that of the nearest ancestor with a RectTransform, or the whole
// canvas for an element whose nearest such ancestor carries the Canvas (objects without
// a RectTransform in between are passed through). Screen rectangles are in pixels with
// y up from the bottom, like finger positions. The Transform's local scale scales an
// element and everything below it about its pivot (a press animation shrinks a button
// and its hit area); its local position and rotation play no part in the layout.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

template <class T>
class TypeBuilder;

// Where a rectangle's own coordinates land on the screen: pixel = origin + point * scale.
struct UiFrame {
    Rect rect;            // in the element's own coordinates
    glm::vec2 origin{0};  // the screen pixel of its coordinate origin
    glm::vec2 scale{1};   // screen pixels per unit
    Rect ScreenRect() const;
};

class RectTransform final : public Component {
public:
    glm::vec2 anchoredPosition{0, 0};
    glm::vec2 sizeDelta{100, 100};
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};

    // The element's frame inside its parent's frame.
    UiFrame LayoutIn(const UiFrame& parent) const;
    // The element's rectangle in screen pixels, through the parent chain. Throws
    // std::logic_error naming the object when no Canvas is above it.
    Rect ScreenRect(glm::vec2 screenSize) const;
    UiFrame Frame(glm::vec2 screenSize) const;

    static void Describe(TypeBuilder<RectTransform>& type);
};

}  // namespace engine
