// Registers the colliders, bodies and layer masks with the type registry.
#pragma once

namespace engine {

void DescribePhysicsTypes();

}  // namespace engine
