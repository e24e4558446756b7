/*
 * Holds shared nav-mesh data under increasing tokens and answers a sample by asking each entry and
 * keeping the nearest hit.
 */
#include "engine/navigation/NavMesh.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

int NavMesh::Add(std::shared_ptr<const NavMeshData> data) {
    if (!data) throw std::invalid_argument("NavMesh.Add: no nav-mesh data");
    // Validation comes before any change, so a throw uses up no token and leaves the list as it
    // was.
    data->Validate();
    int token = _nextToken++;
    _data.push_back({token, std::move(data)});
    return token;
}

void NavMesh::Remove(int token) {
    // An unknown or already removed token matches nothing and is ignored.
    std::erase_if(_data, [token](const Entry& e) { return e.token == token; });
}

NavMeshHit NavMesh::SamplePosition(const glm::vec3& point, float maxDistance, std::uint32_t areaMask) const {
    NavMeshHit best;
    for (const Entry& entry : _data) {
        NavMeshHit hit = entry.data->SamplePosition(point, maxDistance, areaMask);
        if (hit.hit && (!best.hit || hit.distance < best.distance)) best = hit;
    }
    return best;
}

}  // namespace engine
