/*
 * Reduces each ambient mode to the same three colours, so a blend by normal needs no mode of its
 * own: Flat repeats one colour, which any blend returns unchanged.
 */
#include "platform/render/SceneLighting.h"

namespace platform {

AmbientColours ResolveAmbient(const Lighting& lighting, const SkyGradient& sky) {
    switch (lighting.ambientMode) {
        case AmbientMode::Flat:
            return {lighting.ambientColour, lighting.ambientColour, lighting.ambientColour};
        case AmbientMode::Trilight:
            return {lighting.skyColour, lighting.equatorColour, lighting.groundColour};
        case AmbientMode::Skybox: {
            float k = lighting.ambientIntensity;
            return {sky.top * k, sky.horizon * k, sky.bottom * k};
        }
    }
    // Reached only when ambientMode holds none of the enumerators.
    return {};
}

}  // namespace platform
