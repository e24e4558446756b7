/*
 * Turns a local box or ball and its object's matrix into world-space shapes. Both FromLocal
 * functions read the first three matrix columns as the images of the local axes, place the centre
 * through them plus the translation column, and scale sizes by the column lengths. A box then gets
 * orthonormal axes, by a short route in the usual case and through SquaredUpAxes when a column is
 * close to zero or the second is nearly parallel to the first.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Compared with squared lengths, so a column counts as nothing at a length of about 1e-6 or less.
constexpr float kTiny = 1e-12f;

// Orthonormal axes from the matrix columns, in column order; columns scaled to
// nothing get axes that complete the basis, so a flattened box still has a frame.
std::array<glm::vec3, 3> SquaredUpAxes(const std::array<glm::vec3, 3>& columns) {
    std::array<glm::vec3, 3> axes{};
    std::array<bool, 3> valid{};
    for (int i = 0; i < 3; ++i) {
        // Gram-Schmidt: the parts along earlier valid axes are taken out, so a column parallel to
        // one of them leaves almost nothing and stays invalid.
        glm::vec3 v = columns[i];
        for (int j = 0; j < i; ++j)
            if (valid[j]) v -= glm::dot(v, axes[j]) * axes[j];
        float length2 = glm::dot(v, v);
        if (length2 > kTiny) {
            axes[i] = v / std::sqrt(length2);
            valid[i] = true;
        }
    }
    int count = int(valid[0]) + int(valid[1]) + int(valid[2]);
    if (count == 0) return {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)};
    if (count == 1) {
        int a = valid[0] ? 0 : valid[1] ? 1 : 2;
        // The helper must not be parallel to the known axis, or the cross product would be zero
        // and could not be normalized. An axis of (1, 0, 0) therefore takes (0, 1, 0).
        glm::vec3 helper = std::abs(axes[a].x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 b = glm::normalize(glm::cross(axes[a], helper));
        glm::vec3 c = glm::cross(axes[a], b);
        bool first = true;
        for (int i = 0; i < 3; ++i)
            if (!valid[i]) {
                axes[i] = first ? b : c;
                first = false;
            }
        return axes;
    }
    if (count == 2) {
        int missing = !valid[0] ? 0 : !valid[1] ? 1 : 2;
        // Cyclic order keeps the basis right-handed: a missing y is z cross x.
        axes[missing] = glm::cross(axes[(missing + 1) % 3], axes[(missing + 2) % 3]);
    }
    return axes;
}

std::array<glm::vec3, 3> Columns(const glm::mat4& m) { return {glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2])}; }

}  // namespace

Obb Obb::FromLocal(const glm::mat4& localToWorld, const glm::vec3& localCenter, const glm::vec3& size) {
    auto columns = Columns(localToWorld);
    glm::vec3 lengths{glm::length(columns[0]), glm::length(columns[1]), glm::length(columns[2])};
    Obb box;
    box.center = columns[0] * localCenter.x + columns[1] * localCenter.y + columns[2] * localCenter.z +
                 glm::vec3(localToWorld[3]);
    box.halfExtents = lengths * glm::abs(size) * 0.5f;
    if (lengths.x > 1e-6f && lengths.y > 1e-6f && lengths.z > 1e-6f) {
        // The usual case: square up the second axis against the first, cross for the third.
        glm::vec3 x = columns[0] / lengths.x;
        glm::vec3 y = columns[1] - glm::dot(columns[1], x) * x;
        float yLength = glm::length(y);
        if (yLength > 1e-6f * lengths.y) {
            y /= yLength;
            box.axes = {x, y, glm::cross(x, y)};
            return box;
        }
    }
    box.axes = SquaredUpAxes(columns);
    return box;
}

Aabb Obb::Bounds() const {
    // How far the box reaches along each world axis. Half extents of 1 turned 45 degrees about z
    // reach 0.707 + 0.707 = 1.414 in x and y, and 1 in z.
    glm::vec3 reach =
        glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y + glm::abs(axes[2]) * halfExtents.z;
    return {center - reach, center + reach};
}

Sphere Sphere::FromLocal(const glm::mat4& localToWorld, const glm::vec3& localCenter, float radius) {
    auto columns = Columns(localToWorld);
    float scale2 = std::max(
        {glm::dot(columns[0], columns[0]), glm::dot(columns[1], columns[1]), glm::dot(columns[2], columns[2])});
    glm::vec3 center = columns[0] * localCenter.x + columns[1] * localCenter.y + columns[2] * localCenter.z +
                       glm::vec3(localToWorld[3]);
    return {center, std::abs(radius) * std::sqrt(scale2)};
}

}  // namespace engine
