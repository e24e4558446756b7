/*
 * Registers the virtual-camera types, starting with the core types.
 */
#include "engine/cameras/CameraTypes.h"

#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/PerlinNoise.h"
#include "engine/cameras/ScreenFraming.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void DescribeCameraTypes() {
    DescribeCoreTypes();
    EnumBuilder<TransposerBinding>("TransposerBinding")
        .Member("WorldSpace", TransposerBinding::WorldSpace)
        .Member("LockToTarget", TransposerBinding::LockToTarget);
    TypeBuilder<Transposer>("Transposer");
    TypeBuilder<LensSettings>("LensSettings");
    // Value types are registered ahead of the components that use them: NoiseProfile comes before
    // PerlinNoise, which has a `profile` field, and FramingShape before ScreenFraming. Keep that
    // order when adding a type.
    TypeBuilder<NoiseProfile>("NoiseProfile");
    TypeBuilder<VirtualCamera>("VirtualCamera");
    TypeBuilder<PerlinNoise>("PerlinNoise");
    TypeBuilder<CameraBrain>("CameraBrain");
    TypeBuilder<FramingShape>("FramingShape");
    TypeBuilder<ScreenFraming>("ScreenFraming");
}

}  // namespace engine
