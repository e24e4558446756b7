// Light: a directional light, such as the scene's sun. It shines along its object's
// forward axis (+Z) with its colour times its intensity.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Color.h"

namespace engine {

class Light final : public Component {
public:
    bool enabled = true;
    Color color = Colors::White;
    float intensity = 1;

    static void Describe(TypeBuilder<Light>& type) {
        type.Base<Component>()
            .Component()
            .Field("enabled", &Light::enabled)
            .Field("color", &Light::color)
            .Field("intensity", &Light::intensity);
    }
};

}  // namespace engine
