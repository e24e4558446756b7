// ShadowFit: the sun's view for its shadow map, an orthographic box along the sun's
// direction around what casts a shadow in view. Shadows land where their caster is seen
// from the sun, so the casters' outline from the sun is all the map needs to cover;
// towards the sun the box reaches further, so that casters above the view still cast.
// The box's size is rounded up and its corner kept on whole texels, so a moving car or
// a caster coming into view does not make the edges of still shadows crawl; its bounds
// move in whole steps, so the box stays the same from frame to frame while what casts
// moves inside it (the still casters' map is then kept, ShadowCache).
#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <span>

namespace platform {

struct Bounds {
    glm::vec3 min{0}, max{0};

    glm::vec3 Centre() const { return (min + max) * 0.5f; }
    float Radius() const { return 0.5f * glm::length(max - min); }
    // The box a model matrix turns this one into.
    Bounds Transformed(const glm::mat4& model) const;
};

// None when there is nothing to cast or no sun direction.
std::optional<glm::mat4> FitShadow(glm::vec3 sunDirection, std::span<const Bounds> casters, int mapSize);

}  // namespace platform
