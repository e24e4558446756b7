// What the lit shaders need to know about the scene, in plain values: the sun, the ambient
// light, the fog and the sky. The engine's render settings map onto these one to one.
#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {

enum class AmbientMode {
    Flat,      // one colour everywhere
    Trilight,  // sky above, equator at the sides, ground below, blended by normal.y
    Skybox,    // the sky gradient's colours scaled by the ambient intensity
};

enum class FogMode { Off, Linear, Exponential, ExponentialSquared };

// The sky behind everything: top blends to horizon blends to bottom by view direction.
// With two colours, horizon and bottom are the same.
struct SkyGradient {
    glm::vec3 top{0.32f, 0.55f, 0.86f};
    glm::vec3 horizon{0.78f, 0.87f, 0.95f};
    glm::vec3 bottom{0.78f, 0.87f, 0.95f};
};

struct Lighting {
    glm::vec3 sunDirection{-0.4f, -1.0f, -0.3f};  // the way the light travels
    glm::vec3 sunColour{1.0f, 0.96f, 0.88f};
    float sunIntensity = 1.0f;

    AmbientMode ambientMode = AmbientMode::Trilight;
    glm::vec3 ambientColour{0.4f, 0.4f, 0.45f};  // Flat
    glm::vec3 skyColour{0.5f, 0.6f, 0.75f};      // Trilight
    glm::vec3 equatorColour{0.4f, 0.42f, 0.45f};
    glm::vec3 groundColour{0.25f, 0.22f, 0.2f};
    float ambientIntensity = 1.0f;  // Skybox
};

struct Fog {
    FogMode mode = FogMode::Off;
    glm::vec3 colour{0.78f, 0.87f, 0.95f};
    float start = 10;  // Linear
    float end = 60;
    float density = 0.02f;  // Exponential and ExponentialSquared
};

// The ambient light as the shader takes it: three colours, whatever the mode.
struct AmbientColours {
    glm::vec3 sky, equator, ground;
};
AmbientColours ResolveAmbient(const Lighting& lighting, const SkyGradient& sky);

// The per-draw look of a lit mesh.
struct Surface {
    glm::vec4 colour{1};    // multiplies the vertex colour
    glm::vec3 emission{0};  // added after lighting
    // The station body's glow: below `fillHeight` (object space y) the surface shows
    // `fillColour` nearly unlit, with a soft edge just under the height. Nothing at or above
    // the height glows (a fill at the body's bottom shows none; to fill it all, reach its top).
    // Off while fillHeight is far below the mesh (the default).
    float fillHeight = -1e30f;
    glm::vec4 fillColour{0.3f, 0.9f, 1.0f, 1.0f};
    // The share of the surface (0..1) that mirrors the scene's environment cube map, times
    // the scene's reflection intensity; 0 mirrors nothing and costs nothing.
    float reflectivity = 0;
};

// The car's charge ring: the first `fill` (0..1) of the turn around the object's y axis,
// clockwise seen from above starting at +z, shows `fillColour`, the rest `emptyColour`.
struct RingFill {
    float fill = 0;
    glm::vec4 fillColour{0.3f, 1.0f, 0.45f, 1.0f};
    glm::vec4 emptyColour{0.15f, 0.15f, 0.18f, 0.85f};
};

}  // namespace platform
