// Intersect: overlap and ray tests between the shapes of engine/physics/Shapes.h.
// Touching counts as overlapping. Rays take a unit direction; a ray that starts
// inside a shape does not hit it (a cast from inside a volume looks outwards).
#pragma once
#include <optional>

#include "engine/physics/Ray.h"
#include "engine/physics/Shapes.h"

namespace engine {

bool Overlaps(const Obb& a, const Obb& b);
bool Overlaps(const Sphere& s, const Obb& box);
bool Overlaps(const Sphere& a, const Sphere& b);

struct RayShapeHit {
    float distance = 0;
    glm::vec3 normal{0};
};

// `ray.direction` must be unit length.
std::optional<RayShapeHit> RayCast(const Ray& ray, const Obb& box);
std::optional<RayShapeHit> RayCast(const Ray& ray, const Sphere& sphere);

}  // namespace engine
