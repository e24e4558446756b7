// ShadowCache: which of the sun's shadow casters a frame can take from a map drawn in an
// earlier one. Most casters (buildings, trees, fences, the windmills' towers) stand still
// for minutes; redrawing them every frame costs a software rasteriser most of the shadow
// pass. A caster drawn exactly so (the same mesh, the same model matrix) in the previous
// frame too has settled: the settled ones live in a cache map of their own, drawn again
// only when they, the light's view or the map's size differ from what it holds, and each
// frame starts from a copy of it with only the moving casters (rotors, cars) drawn on top.
// The cache is keyed by exactly what it was drawn from, so a prop that moves, comes or goes
// changes the key on that very frame: its shadow is never a stale one.
//
// Casters are grouped into batches of one mesh (and one handedness, which picks the faces
// culled), one instanced draw each.
// Depends on nothing but GLM; the GPU side is the Renderer's.
#pragma once
#include <glm/mat4x4.hpp>
#include <span>
#include <vector>

namespace platform {

class GpuMesh;

struct ShadowCaster {
    const GpuMesh* mesh = nullptr;
    glm::mat4 model{1};
};

// The copies of one mesh drawn in one go.
struct ShadowBatch {
    const GpuMesh* mesh = nullptr;
    std::vector<glm::mat4> models;
};

class ShadowCache {
public:
    // Sorts this frame's casters into settled and moving ones for the light's view
    // `lightViewProjection` on a map of `mapSize` texels.
    void Update(std::span<const ShadowCaster> casters, const glm::mat4& lightViewProjection, int mapSize);

    // The cache map must be drawn (again) from Settled() before it is used this frame.
    bool RedrawCache() const { return _redraw; }
    // The frame's map starts from the cache (else from an empty map).
    bool UsesCache() const { return !_cached.empty(); }
    const std::vector<ShadowBatch>& Settled() const { return _settledBatches; }
    const std::vector<ShadowBatch>& Moving() const { return _movingBatches; }

    // The cache map can no longer be trusted (a frame went without shadows, a mesh it may
    // hold was let go): the next Update draws it again.
    void Forget();

private:
    std::vector<ShadowCaster> _previous;  // last frame's casters, sorted
    std::vector<ShadowCaster> _current, _settled, _moving;
    std::vector<ShadowCaster> _cached;  // what the cache map holds, sorted
    glm::mat4 _cachedLight{0};
    int _cachedSize = 0;
    bool _redraw = false;
    std::vector<ShadowBatch> _settledBatches, _movingBatches;
};

}  // namespace platform
