#include "platform/render/ShadowFit.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {

Bounds Bounds::Transformed(const glm::mat4& model) const {
    // The box's centre moved, its half extents summed up along each new axis.
    glm::vec3 centre = glm::vec3(model * glm::vec4(Centre(), 1));
    glm::vec3 half = (max - min) * 0.5f;
    glm::vec3 extent{0};
    for (int axis = 0; axis < 3; ++axis) extent += glm::abs(glm::vec3(model[axis])) * half[axis];
    return {centre - extent, centre + extent};
}

std::optional<glm::mat4> FitShadow(glm::vec3 sunDirection, std::span<const Bounds> casters, int mapSize) {
    if (casters.empty() || glm::length(sunDirection) < 1e-6f) return std::nullopt;
    glm::vec3 along = glm::normalize(sunDirection);
    glm::vec3 up = std::abs(along.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(glm::vec3(0), along, up);

    glm::vec3 low(1e30f), high(-1e30f);
    for (const Bounds& b : casters)
        for (int corner = 0; corner < 8; ++corner) {
            glm::vec3 p{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y, corner & 4 ? b.max.z : b.min.z};
            glm::vec3 l = glm::vec3(view * glm::vec4(p, 1));
            low = glm::min(low, l);
            high = glm::max(high, l);
        }
    // The outline widened to whole steps: a car driving at its edge moves the map (and
    // makes the casters kept from earlier frames draw again) only when it crosses a step.
    constexpr float kStep = 4.0f;
    low = glm::floor(low / kStep) * kStep;
    high = glm::ceil(high / kStep) * kStep;
    // Square, a little larger than the outline, in whole steps of 2 units.
    float side = std::max(high.x - low.x, high.y - low.y) + 1.0f;
    side = std::ceil(side / 2.0f) * 2.0f;
    float texel = side / static_cast<float>(mapSize);
    glm::vec2 centre = (glm::vec2(low) + glm::vec2(high)) * 0.5f;
    glm::vec2 corner = glm::floor((centre - side * 0.5f) / texel) * texel;
    // Eye space looks down -z: near is the largest z. Reach 40 units further towards the
    // sun, and past the farthest caster to the ground below it.
    float nearZ = high.z + 40.0f, farZ = low.z - 20.0f;
    glm::mat4 projection = glm::ortho(corner.x, corner.x + side, corner.y, corner.y + side, -nearZ, -farZ);
    return projection * view;
}

}  // namespace platform
