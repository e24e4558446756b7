#include "engine/text/TextLabel.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

glm::vec2 TextLabel::AlignmentPivot(TextAlignment alignment) {
    int index = static_cast<int>(alignment);
    float x = static_cast<float>(index % 3) / 2;
    float y = 1 - static_cast<float>(index / 3) / 2;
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
