// Shapes: the world-space forms that colliders take once their object's transform is
// applied: oriented boxes, spheres, and the axis-aligned boxes that bound them for the
// broad phase. Plain values; engine/physics/Intersect.h tests them against each other.
#pragma once
#include <array>

#include <glm/glm.hpp>

namespace engine {

struct Aabb {
    glm::vec3 min{0};
    glm::vec3 max{0};

    // Bitwise ands: one well-predicted branch instead of six that are not.
    bool Overlaps(const Aabb& o) const {
        return ((min.x <= o.max.x) & (o.min.x <= max.x) & (min.y <= o.max.y) & (o.min.y <= max.y) & (min.z <= o.max.z) &
                (o.min.z <= max.z)) != 0;
    }
    Aabb Union(const Aabb& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
};

// An oriented box: unit axes, and half its size along each.
struct Obb {
    glm::vec3 center{0};
    std::array<glm::vec3, 3> axes{glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)};
    glm::vec3 halfExtents{0.5f};

    // The box `size` around `localCenter` in the space of `localToWorld`. A sheared
    // matrix (non-uniform scale above a rotation) is squared up: its axes are made
    // orthogonal, keeping the first one's direction.
    static Obb FromLocal(const glm::mat4& localToWorld, const glm::vec3& localCenter, const glm::vec3& size);
    Aabb Bounds() const;
};

struct Sphere {
    glm::vec3 center{0};
    float radius = 0.5f;

    // Scaled by the largest axis scale of `localToWorld`, so it always stays round.
    static Sphere FromLocal(const glm::mat4& localToWorld, const glm::vec3& localCenter, float radius);
    Aabb Bounds() const { return {center - glm::vec3(radius), center + glm::vec3(radius)}; }
};

}  // namespace engine
