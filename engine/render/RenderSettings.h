// RenderSettings: the scene's lighting and fog, one per world (world.Get<RenderSettings>()).
// The level flow writes it when a level loads; the front end reads it every frame. The
// enum values are the ones authored content uses.
#pragma once
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Cubemap.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

namespace engine {

class World;

enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };
enum class DefaultReflectionMode { Skybox = 0, Custom = 1 };
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings {
public:
    explicit RenderSettings(World&) {}

    MaterialRef skybox;
    Ref<Light> sun;

    // Environment lighting.
    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1};
    Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1};
    Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1};
    Color ambientLight{0.212f, 0.227f, 0.259f, 1};  // the flat ambient colour
    float ambientIntensity = 1;                     // skybox mode

    // Environment reflection.
    DefaultReflectionMode defaultReflectionMode = DefaultReflectionMode::Skybox;
    int defaultReflectionResolution = 128;  // skybox mode
    CubemapRef customReflection;            // custom mode
    float reflectionIntensity = 1;
    int reflectionBounces = 1;

    // Fog.
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    float fogDensity = 0.01f;
};

}  // namespace engine
