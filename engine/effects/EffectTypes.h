// Registers the effect components with the type registry.
#pragma once

namespace engine {

void DescribeEffectTypes();

}  // namespace engine
