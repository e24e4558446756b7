// Extension's draws from the shared random generator of the current world.
#include "game/util/Extension.h"

#include <limits>
#include <stdexcept>

#include "engine/core/World.h"

namespace game {

int Extension::RandomIndex(int start, int end, const std::vector<int>& exclude) {
    // The p-th of the integers start..end left after the exclusions, found without
    // building the list: step over each excluded value at or below the candidate.
    std::vector<std::int64_t> excluded;
    for (int value : exclude)
        if (value >= start && value <= end) excluded.push_back(value);
    std::sort(excluded.begin(), excluded.end());
    excluded.erase(std::unique(excluded.begin(), excluded.end()), excluded.end());  // a value goes once

    const std::int64_t span = end >= start ? static_cast<std::int64_t>(end) - start + 1 : 0;
    const std::int64_t remaining = span - static_cast<std::int64_t>(excluded.size());
    if (remaining <= 0)
        throw std::invalid_argument(fmt::format("Extension::RandomIndex: no candidate is left in {}..{}", start, end));
    if (remaining > std::numeric_limits<int>::max())
        throw std::invalid_argument(fmt::format("Extension::RandomIndex: {}..{} has too many candidates", start, end));

    std::int64_t value = start + SharedRandom().Range(0, static_cast<int>(remaining));
    for (std::int64_t skipped : excluded) {
        if (skipped > value) break;
        ++value;
    }
    return static_cast<int>(value);
}

engine::Random& Extension::SharedRandom() {
    engine::World* world = engine::World::Current();
    if (!world)
        throw std::logic_error("Extension: no world is current on this thread, so there is no shared random generator");
    return world->GetRandom();
}

}  // namespace game
