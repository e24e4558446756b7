// Color: linear RGBA, each channel a float (high dynamic range allowed above 1).
#pragma once
#include <glm/glm.hpp>

namespace engine {

using Color = glm::vec4;

namespace Colors {
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Black{0, 0, 0, 1};
inline constexpr Color Clear{0, 0, 0, 0};
}  // namespace Colors

}  // namespace engine
