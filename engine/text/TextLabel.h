// TextLabel: a line (or lines) of text, drawn by the front end either in the world (an
// object without a RectTransform: a station's percentage, a car's money) or in the UI (on
// a RectTransform under a Canvas: the HUD's level and currency). Size is the height of a
// line: world units in the world, canvas units in the UI. The label is laid out inside its
// rectangle (UI) or around its object's position (world) by its alignment.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class TextLabel final : public Component {
public:
    bool enabled = true;
    std::string text;
    Color color = Colors::White;
    float size = 36;
    TextAlignment alignment = TextAlignment::Center;

    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    // Where the text sits in its box: (0, 0) bottom left to (1, 1) top right.
    static glm::vec2 AlignmentPivot(TextAlignment alignment);

    static void Describe(TypeBuilder<TextLabel>& type);
};

}  // namespace engine
