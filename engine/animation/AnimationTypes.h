// Registers the animation component and asset types with the type registry.
#pragma once

namespace engine {

void DescribeAnimationTypes();

}  // namespace engine
