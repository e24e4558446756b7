#include "engine/cameras/CameraTypes.h"

#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/PerlinNoise.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/CoreTypes.h"

namespace engine {

void DescribeCameraTypes() {
    DescribeCoreTypes();
    VirtualCamera::Describe();
    PerlinNoise::Describe();
    CameraBrain::Describe();
}

}  // namespace engine
