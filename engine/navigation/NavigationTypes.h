// Registers the nav-mesh data asset with the type registry.
#pragma once

namespace engine {

void DescribeNavigationTypes();

}  // namespace engine
