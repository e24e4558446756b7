// Whether a model matrix mirrors what it draws: its faces then wind the other way on screen.
#pragma once
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace platform {

inline bool Mirrors(const glm::mat4& model) { return glm::determinant(glm::mat3(model)) < 0; }

}  // namespace platform
