/*
 * Tests boxes and spheres against each other and against rays, with no shared state. Box tests
 * project onto the box's axes, which must be unit length and perpendicular for the half extents to
 * be compared directly. Ray casts return the entry distance and the surface normal there, or
 * nothing on a miss.
 */
#include "engine/physics/Intersect.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {
// Keeps the edge-cross axes of nearly parallel boxes from reporting false separation.
constexpr float kParallelSlack = 1e-6f;
}  // namespace

// Separating axes: the three face normals of each box, then the nine edge crosses.
bool Overlaps(const Obb& a, const Obb& b) {
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + kParallelSlack;
        }
    glm::vec3 d = b.center - a.center;
    float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;

    for (int i = 0; i < 3; ++i) {
        float ra = ea[i];
        // The boxes' half-widths along this axis; only a centre distance above their sum separates
        // them, so touching boxes overlap.
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        float rb = eb[j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3;
        int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3;
            int j2 = (j + 2) % 3;
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            // The centre offset along the cross of a's axis i and b's axis j. The axis is not
            // normalised, since both sides of the comparison scale with its length.
            float distance = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (distance > ra + rb) return false;
        }
    }
    return true;
}

bool Overlaps(const Sphere& s, const Obb& box) {
    glm::vec3 d = s.center - box.center;
    glm::vec3 closest = box.center;
    for (int i = 0; i < 3; ++i) {
        // Clamping gives the box's nearest point; a sphere centre inside the box gives a zero gap
        // and so overlaps.
        float along = glm::clamp(glm::dot(d, box.axes[i]), -box.halfExtents[i], box.halfExtents[i]);
        closest += along * box.axes[i];
    }
    glm::vec3 gap = s.center - closest;
    return glm::dot(gap, gap) <= s.radius * s.radius;
}

bool Overlaps(const Sphere& a, const Sphere& b) {
    glm::vec3 d = a.center - b.center;
    float reach = a.radius + b.radius;
    return glm::dot(d, d) <= reach * reach;
}

// Slabs in the box's own frame.
std::optional<RayShapeHit> RayCast(const Ray& ray, const Obb& box) {
    glm::vec3 d = ray.origin - box.center;
    float tEnter = -std::numeric_limits<float>::infinity();
    float tLeave = std::numeric_limits<float>::infinity();
    glm::vec3 normal{0};
    for (int i = 0; i < 3; ++i) {
        float speed = glm::dot(box.axes[i], ray.direction);
        float offset = glm::dot(box.axes[i], d);
        float h = box.halfExtents[i];
        // A ray parallel to the slab misses if it starts outside; otherwise this axis sets no
        // limit, and the division is avoided.
        if (std::abs(speed) < 1e-12f) {
            if (std::abs(offset) > h) return std::nullopt;
            continue;
        }
        float t1 = (-h - offset) / speed;
        float t2 = (h - offset) / speed;
        if (t1 > t2) std::swap(t1, t2);
        // The last slab entered is the face hit. With offset -5, half extent 1 and speed 1, t1 is
        // 4 and t2 is 6.
        if (t1 > tEnter) {
            tEnter = t1;
            normal = speed > 0 ? -box.axes[i] : box.axes[i];
        }
        tLeave = std::min(tLeave, t2);
        if (tEnter > tLeave) return std::nullopt;
    }
    if (tEnter < 0) return std::nullopt;  // behind the origin, or the origin is inside
    return RayShapeHit{tEnter, normal};
}

std::optional<RayShapeHit> RayCast(const Ray& ray, const Sphere& sphere) {
    glm::vec3 m = ray.origin - sphere.center;
    float b = glm::dot(m, ray.direction);
    float c = glm::dot(m, m) - sphere.radius * sphere.radius;
    if (c < 0) return std::nullopt;  // the origin is inside
    if (b > 0) return std::nullopt;  // outside and pointing away
    // Solves t² + 2bt + c = 0, which holds only for a unit direction. From 5 away towards the
    // centre of a radius 1 sphere, b is -5, c is 24, disc is 1 and t is 4.
    float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    float t = std::max(0.0f, -b - std::sqrt(disc));
    glm::vec3 out = ray.origin + t * ray.direction - sphere.center;
    float length = glm::length(out);
    // A hit at the centre of a zero-radius sphere has no outward direction, so the normal faces
    // back along the ray.
    glm::vec3 normal = length > 0 ? out / length : -ray.direction;
    return RayShapeHit{t, normal};
}

}  // namespace engine
