/*
 * Finds the nearest point on the top faces of axis-aligned boxes, and describes the asset's types
 * for the registry. Sampling scans the boxes in order and does not read sourceBounds. Validate
 * serves both the content check set up in Describe and direct callers.
 */
#include "engine/navigation/NavMeshData.h"

#include <stdexcept>

#include "engine/content/ValidationContext.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

NavMeshHit NavMeshData::SamplePosition(const glm::vec3& point, float maxDistance, std::uint32_t areaMask) const {
    NavMeshHit best;
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0)) return best;
    for (const WalkableBox& box : walkableAreas) {
        // The range test must precede the shift, because shifting a 32-bit mask by a negative
        // amount or by 32 or more is undefined.
        if (box.area < 0 || box.area > 31 || (areaMask >> box.area & 1u) == 0) continue;
        glm::vec2 half = glm::vec2(box.size.x, box.size.z) * 0.5f;
        // With a box centred at the origin and sized (20, 0, 20), the point (12, 1, 0) clamps to
        // (10, 0, 0), about 2.24 away; height counts towards the distance.
        glm::vec3 onTop{glm::clamp(point.x, box.center.x - half.x, box.center.x + half.x),
                        box.center.y + box.size.y * 0.5f,
                        glm::clamp(point.z, box.center.z - half.y, box.center.z + half.y)};
        float distance = glm::distance(point, onTop);
        if (distance > maxDistance || (best.hit && distance >= best.distance)) continue;
        best = {true, onTop, distance, box.area};
    }
    return best;
}

void NavMeshData::Validate() const {
    for (std::size_t i = 0; i < walkableAreas.size(); ++i) {
        const WalkableBox& box = walkableAreas[i];
        std::string where = "NavMeshData '" + name + "', walkable area " + std::to_string(i);
        if (box.area < 0 || box.area > 31)
            throw std::invalid_argument(where + ": area " + std::to_string(box.area) + " is not in 0-31");
        // A negative size would reverse the clamp limits in SamplePosition. Zero is allowed, as
        // for a flat floor.
        if (box.size.x < 0 || box.size.y < 0 || box.size.z < 0)
            throw std::invalid_argument(where + ": a size is negative");
    }
}

void NavMeshBounds::Describe(TypeBuilder<NavMeshBounds>& type) {
    type.Record().Field("center", &NavMeshBounds::center).Field("extents", &NavMeshBounds::extents);
}

void WalkableBox::Describe(TypeBuilder<WalkableBox>& type) {
    type.Record()
        .Field("center", &WalkableBox::center)
        .Field("size", &WalkableBox::size)
        .Field("area", &WalkableBox::area);
}

void NavMeshData::Describe(TypeBuilder<NavMeshData>& type) {
    type.Base<Asset>()
        .Asset()
        .Field("name", &NavMeshData::name)
        .Field("sourceBounds", &NavMeshData::sourceBounds)
        .Field("walkableAreas", &NavMeshData::walkableAreas)
        .Validate([](const NavMeshData& data, ValidationContext& v) {
            // Validate stops at its first problem, so this reports at most one error per run.
            try {
                data.Validate();
            } catch (const std::invalid_argument& e) {
                v.Error("", e.what());
            }
        });
}

}  // namespace engine
