// Registers the UI and text components with the type registry.
#pragma once

namespace engine {

void DescribeUiTypes();

}  // namespace engine
