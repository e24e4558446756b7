/*
 * Splits each frame's shadow casters into those drawn identically last frame and the rest, so the
 * settled ones can be kept in a map and redrawn only on change. Update sorts the casters, walks
 * them against last frame's sorted list, decides whether the kept map is stale, then batches both
 * groups. The result depends on the previous call, so Update belongs once per frame.
 */
#include "platform/render/ShadowCache.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/render/Handedness.h"

namespace platform {

namespace {

// By mesh, then by the matrix's bytes: any strict order will do, this one groups a mesh's copies.
bool Before(const ShadowCaster& a, const ShadowCaster& b) {
    if (a.mesh != b.mesh) return std::less<const GpuMesh*>()(a.mesh, b.mesh);
    // Bytes, not floats: 0.0 and -0.0 count as different, which at worst treats a resting caster
    // as moved.
    return std::memcmp(&a.model, &b.model, sizeof(glm::mat4)) < 0;
}

bool Same(const ShadowCaster& a, const ShadowCaster& b) {
    return a.mesh == b.mesh && std::memcmp(&a.model, &b.model, sizeof(glm::mat4)) == 0;
}

bool SameCasters(const std::vector<ShadowCaster>& a, const std::vector<ShadowCaster>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), Same);
}

// Casters sorted by mesh into one batch per mesh and handedness.
void Batch(const std::vector<ShadowCaster>& sorted, std::vector<ShadowBatch>& batches) {
    batches.clear();
    std::size_t meshStart = 0;
    for (const ShadowCaster& caster : sorted) {
        // Relies on the sort: a mesh's casters are adjacent, so the search below covers just its
        // own batches, at most two.
        if (batches.empty() || batches[meshStart].mesh != caster.mesh) meshStart = batches.size();
        bool mirrors = Mirrors(caster.model);
        auto batch = std::find_if(batches.begin() + static_cast<std::ptrdiff_t>(meshStart), batches.end(),
                                  [&](const ShadowBatch& b) { return Mirrors(b.models.front()) == mirrors; });
        if (batch == batches.end()) {
            batches.push_back({caster.mesh, {}});
            batch = batches.end() - 1;
        }
        batch->models.push_back(caster.model);
    }
}

}  // namespace

void ShadowCache::Update(std::span<const ShadowCaster> casters, const glm::mat4& lightViewProjection, int mapSize) {
    _current.assign(casters.begin(), casters.end());
    std::sort(_current.begin(), _current.end(), Before);
    // Settled: drawn exactly so last frame as well (each of last frame's casters matches once).
    _settled.clear();
    _moving.clear();
    auto previous = _previous.begin();
    // A merge of two sorted lists. With one copy last frame and two identical ones now, the first
    // settles and the second counts as moving.
    for (const ShadowCaster& caster : _current) {
        while (previous != _previous.end() && Before(*previous, caster)) ++previous;
        if (previous != _previous.end() && Same(*previous, caster)) {
            _settled.push_back(caster);
            ++previous;
        } else {
            _moving.push_back(caster);
        }
    }
    std::swap(_previous, _current);

    _redraw = !_settled.empty() && (!SameCasters(_settled, _cached) || _cachedSize != mapSize ||
                                    std::memcmp(&_cachedLight, &lightViewProjection, sizeof(glm::mat4)) != 0);
    if (_redraw) {
        _cached = _settled;
        _cachedLight = lightViewProjection;
        _cachedSize = mapSize;
    }
    // With nothing settled the record is dropped, so the next settled set differs from it and sets
    // _redraw.
    if (_settled.empty()) _cached.clear();
    Batch(_settled, _settledBatches);
    Batch(_moving, _movingBatches);
}

// After this the next Update finds every caster moving; the one after can settle them and ask for
// a redraw.
void ShadowCache::Forget() {
    _cached.clear();
    _previous.clear();
}

}  // namespace platform
