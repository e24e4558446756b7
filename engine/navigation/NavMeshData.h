// NavMeshData: a walkable surface as the level's nav mesh was baked: the bounds of the
// source it was baked from, and walkable areas authored as boxes. The walkable surface
// of a box is its top face (as a floor box bakes), axis-aligned; each box carries an
// area index 0-31, so samples can be limited to some areas by a mask.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Asset.h"

namespace engine {

template <class T>
class TypeBuilder;

struct NavMeshHit {
    bool hit = false;
    // The nearest walkable point; the zero vector when nothing was found.
    glm::vec3 position{0};
    float distance = 0;
    int area = 0;
};

struct NavMeshBounds {
    glm::vec3 center{0};
    glm::vec3 extents{0};  // half the size along each axis

    static void Describe(TypeBuilder<NavMeshBounds>& type);
};

struct WalkableBox {
    glm::vec3 center{0};
    glm::vec3 size{1};
    int area = 0;

    static void Describe(TypeBuilder<WalkableBox>& type);
};

// Authored as {"$type": "NavMeshData", "sourceBounds": {"center": [0, 0, 0], "extents": [10, 1, 10]},
// "walkableAreas": [{"center": [0, 0, 0], "size": [20, 0, 20], "area": 0}]}.
class NavMeshData : public Asset {
public:
    static constexpr std::uint32_t kAllAreas = 0xFFFFFFFFu;

    std::string name;  // for messages
    NavMeshBounds sourceBounds;
    std::vector<WalkableBox> walkableAreas;

    // The walkable point nearest to `point` no farther than `maxDistance` (inclusive),
    // on a box whose area is in `areaMask`; of equal distances the earlier box wins.
    NavMeshHit SamplePosition(const glm::vec3& point, float maxDistance, std::uint32_t areaMask = kAllAreas) const;
    // Throws std::invalid_argument naming the data and the box when an area index is
    // outside 0-31 or a size is negative.
    void Validate() const;

    static void Describe(TypeBuilder<NavMeshData>& type);
};

}  // namespace engine
