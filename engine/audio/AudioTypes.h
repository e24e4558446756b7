// Registers the audio components, the bus enum and the clip asset with the type registry.
#pragma once

namespace engine {

void DescribeAudioTypes();

}  // namespace engine
