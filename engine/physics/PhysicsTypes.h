// Registers the colliders and bodies with the type registry.
#pragma once

namespace engine {

void DescribePhysicsTypes();

}  // namespace engine
