/*
 * Turns a label's alignment into a pivot and registers the label's fields.
 */
#include "engine/text/TextLabel.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

glm::vec2 TextLabel::AlignmentPivot(TextAlignment alignment) {
    // Three alignments a row (left, centre, right); the rows top, middle, bottom.
    const int index = static_cast<int>(alignment);
    // Relies on the enumerators' order: BottomLeft is 6, so column 0 and row 2 give (0, 0); Right
    // is 5, giving (1, 0.5).
    const int column = index % 3;
    const int row = index / 3;
    float x = static_cast<float>(column) / 2;
    float y = 1 - static_cast<float>(row) / 2;
    return {x, y};
}

void TextLabel::Describe(TypeBuilder<TextLabel>& type) {
    type.Base<Component>()
        .Component()
        .Field("enabled", &TextLabel::enabled)
        .Field("text", &TextLabel::text)
        .Field("color", &TextLabel::color)
        .Field("size", &TextLabel::size)
        .Field("alignment", &TextLabel::alignment);
}

}  // namespace engine
