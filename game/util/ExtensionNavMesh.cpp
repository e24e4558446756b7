// Extension's nav-mesh points of the current world, particle colours and camera damping.
#include "game/util/Extension.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshData.h"

namespace game {

namespace {

// Returns a reference, so a missing world has to throw; the operation's name in the message tells
// which helper was called without one.
engine::World& CurrentWorld(const char* operation) {
    engine::World* world = engine::World::Current();
    if (!world) throw std::logic_error(std::string("Extension::") + operation + ": no world is current on this thread");
    return *world;
}

}  // namespace

void Extension::SetStartColor(engine::ParticleSystem::MainModule& mainModule, const engine::Color& color) {
    mainModule.startColor = color;
}

// Needs a current world twice: for the generator behind the draws and for the nav mesh that is
// sampled.
bool Extension::GetRandomPoint(const engine::NavMeshData& navMeshData, glm::vec3& randomPos, float padding,
                               int tryCount) {
    const glm::vec3 c = navMeshData.sourceBounds.center;
    const glm::vec3 e = navMeshData.sourceBounds.extents;
    engine::Random& random = SharedRandom();
    // Padding should not exceed the extent on either axis: with extent 2 and padding 3 around
    // centre 0, the lower limit would be 1 and the upper -1.
    const float x = random.Range(c.x - e.x + padding, c.x + e.x - padding);
    const float z = random.Range(c.z - e.z + padding, c.z + e.z - padding);
    engine::NavMeshHit hit;
    if (tryCount >= 1) {
        // The sample starts at the centre's height, since only x and z are random; the returned
        // position takes its height from the hit.
        hit = CurrentWorld("GetRandomPoint")
                  .Get<engine::NavMesh>()
                  .SamplePosition({x, c.y, z}, std::sqrt(e.x * e.x + e.y * e.y));
        if (hit.hit) {
            randomPos = hit.position;
            return true;
        }
    }
    engine::Log::Error("Random position not found!");
    // Without a hit this replaces whatever the caller had stored in randomPos.
    randomPos = hit.position;
    return false;
}

// Draws nothing random, so it leaves the shared sequence untouched.
bool Extension::ClosestPointOnNavmesh(const glm::vec3& position, float maxDistance, glm::vec3& closestPoint,
                                      int tryCount) {
    engine::NavMeshHit hit;
    if (tryCount >= 1) {
        hit = CurrentWorld("ClosestPointOnNavmesh").Get<engine::NavMesh>().SamplePosition(position, maxDistance);
        if (hit.hit) {
            closestPoint = hit.position;
            return true;
        }
    }
    engine::Log::Error("No position found on navmesh!");
    // A caller wanting to keep its earlier point on failure must pass a separate variable.
    closestPoint = hit.position;
    return false;
}

void Extension::SetTransposerDamping(engine::VirtualCamera& vcam, const glm::vec3& damping) {
    vcam.transposer.xDamping = damping.x;
    vcam.transposer.yDamping = damping.y;
    vcam.transposer.zDamping = damping.z;
}

}  // namespace game
