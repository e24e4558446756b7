// LevelFacade: the root component of a level template: the windmill points, the
// charging stations in unlock order and the merge tutorial of the level.
// Depends on: engine/core (Behaviour, Ref).
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Template;
}

namespace game {

class WindmillPoint;
class Charger;

class LevelFacade : public engine::Behaviour {
public:
    std::vector<engine::Ref<WindmillPoint>> WindmillPoints;
    // The charger at index i has Id i.
    std::vector<engine::Ref<Charger>> Chargers;
    engine::Ref<engine::GameObject> MergeTutorial;

    // The parsed chargers a level template's facade lists, in list order; an entry
    // is null where the reference names no charger. Empty without a facade.
    static std::vector<const Charger*> ChargersOf(const engine::Template& level);

    static void Describe(engine::TypeBuilder<LevelFacade>& type);
};

}  // namespace game
