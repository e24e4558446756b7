// ChargerSettings: the capacity of each charging station of a level, by station index.
// Depends on: engine/content (Asset).
#pragma once
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ChargerSettings final : public engine::Asset {
public:
    // Indexed by the charger's Id.
    std::vector<float> ChargerCapacities;

    static void Describe(engine::TypeBuilder<ChargerSettings>& type);
};

}  // namespace game
