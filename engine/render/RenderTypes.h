// Registers the rendering data's component and asset types with the type registry.
#pragma once

namespace engine {

void DescribeRenderTypes();

}  // namespace engine
