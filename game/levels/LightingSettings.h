// LightingSettings: the scene lighting of a level, applied to the render settings each
// time the level loads. Groups: environment lighting (LightingSource..AmbientColor),
// environment reflection (ReflectionSource..Bounces), fog (the rest).
// Depends on: engine/content (Asset), engine/render (RenderSettings and its enums).
#pragma once
#include "engine/content/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderSettings.h"

namespace game {

class LightingSettings final : public engine::Asset {
public:
    engine::MaterialRef SkyboxMaterial;
    engine::Ref<engine::Light> SunSource;
    engine::AmbientMode LightingSource = engine::AmbientMode::Skybox;
    float LightingIntensityMultiplier = 1;  // 0 to 8
    engine::Color SkyColor{0, 0, 0, 0};
    engine::Color EquatorColor{0, 0, 0, 0};
    engine::Color GroundColor{0, 0, 0, 0};
    engine::Color AmbientColor{0, 0, 0, 0};
    engine::DefaultReflectionMode ReflectionSource = engine::DefaultReflectionMode::Skybox;
    int Resolution = 16;
    engine::CubemapRef Cubemap;
    float ReflectionIntensityMultiplier = 1;  // 0 to 1
    int Bounces = 1;                          // 1 to 5
    bool Fog = false;
    engine::Color FogColor{0, 0, 0, 0};
    engine::FogMode Mode = engine::FogMode::Linear;
    float Start = 0;
    float End = 0;
    float Density = 0;
    // The factors of the sun's colour (rgb) and intensity (a) that the atmosphere's dusk
    // brings (AtmosphereController): by default the warm, dimmer evening sun; a world lit by
    // another light (the night city's moon) chooses its own.
    engine::Color DuskTint{1, 0.72f, 0.5f, 0.85f};

    // Writes these settings into `renderSettings`; what the modes do not use is left as it is.
    void ApplyTo(engine::RenderSettings& renderSettings) const;

    static void Describe(engine::TypeBuilder<LightingSettings>& type);
};

}  // namespace game
