// NavMesh: the world's nav-mesh service (world.Get<NavMesh>()): the nav-mesh data now
// in the scene, and nearest-position sampling over all of it. Levels add their data
// when they load and remove it when they go.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/navigation/NavMeshData.h"

namespace engine {

class World;

class NavMesh {
public:
    explicit NavMesh(World&) {}

    // Validates the data (see NavMeshData::Validate); returns a token for Remove.
    int Add(std::shared_ptr<const NavMeshData> data);
    void Remove(int token);
    std::size_t DataCount() const { return _data.size(); }

    // The nearest walkable point of all added data (see NavMeshData::SamplePosition);
    // of equal distances, the data added first wins.
    NavMeshHit SamplePosition(const glm::vec3& point, float maxDistance,
                              std::uint32_t areaMask = NavMeshData::kAllAreas) const;

private:
    struct Entry {
        int token;
        std::shared_ptr<const NavMeshData> data;
    };
    std::vector<Entry> _data;
    int _nextToken = 1;
};

}  // namespace engine
