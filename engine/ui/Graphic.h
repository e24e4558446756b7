// Graphic: a visible UI element with a colour. A raycast target takes pointers: it counts
// for the over-UI test and blocks what lies below it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Color.h"

namespace engine {

class Graphic : public Component {
public:
    bool enabled = true;
    Color color = Colors::White;
    bool raycastTarget = true;

    static void Describe(TypeBuilder<Graphic>& type) {
        type.Base<Component>()
            .Field("enabled", &Graphic::enabled)
            .Field("color", &Graphic::color)
            .Field("raycastTarget", &Graphic::raycastTarget);
    }
};

}  // namespace engine
