// Registers the virtual-camera components with the type registry.
#pragma once

namespace engine {

void DescribeCameraTypes();

}  // namespace engine
