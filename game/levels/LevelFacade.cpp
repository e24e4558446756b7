/*
 * Finds the chargers a level template lists without instantiating the level, and checks that list
 * when content is validated. ChargersOf reads the template's parsed sample parts, so other checks
 * can use it before a level is built. The rule in Describe ties each charger's Id to its list
 * index, which lets a caller treat the length of the list as the range of Ids in use.
 */
#include "game/levels/LevelFacade.h"

#include <string>

#include "engine/content/Template.h"
#include "engine/content/ValidationContext.h"
#include "game/charging/Charger.h"

#include "game/windmills/WindmillPoint.h"

namespace game {

std::vector<const Charger*> LevelFacade::ChargersOf(const engine::Template& level) {
    const engine::Prototype& prototype = level.GetPrototype();
    if (prototype.roots.empty()) return {};
    const LevelFacade* facade = nullptr;
    // Only the first root's own components are looked at, so a facade on a child object is not
    // found.
    for (const auto& part : prototype.objects[static_cast<std::size_t>(prototype.roots.front())].components)
        if (auto* f = dynamic_cast<const LevelFacade*>(part.sample.get())) facade = f;
    if (!facade) return {};

    // References inside a template name the parsed parts by node.
    auto sampleAt = [&prototype](std::uint32_t node) -> const Charger* {
        for (const auto& object : prototype.objects)
            for (const auto& part : object.components)
                if (part.node == node) return dynamic_cast<const Charger*>(part.sample.get());
        return nullptr;
    };
    std::vector<const Charger*> chargers;
    // An unset or mismatched reference keeps its place as null, so position i still stands for Id
    // i and the size counts broken entries too.
    for (const auto& ref : facade->Chargers) chargers.push_back(ref.Id().IsNone() ? nullptr : sampleAt(ref.Id().index));
    return chargers;
}

void LevelFacade::Describe(engine::TypeBuilder<LevelFacade>& type) {
    type.Base<engine::Behaviour>().Component();
    type.Field("WindmillPoints", &LevelFacade::WindmillPoints);
    type.Field("Chargers", &LevelFacade::Chargers)
        .Field("MergeTutorial", &LevelFacade::MergeTutorial)
        .Validate([](const LevelFacade& facade, engine::ValidationContext& v) {
            // A charger's Id is its place in the unlock chain and its capacity index.
            for (std::size_t i = 0; i < facade.Chargers.size(); ++i) {
                const Charger* charger = v.Resolve(facade.Chargers[i]);
                if (!charger)
                    v.Error("Chargers/" + std::to_string(i), "names no charger");
                else if (charger->Id() != static_cast<int>(i))
                    v.Error("Chargers/" + std::to_string(i), "charger Id " + std::to_string(charger->Id()) +
                                                                 " must equal its index " + std::to_string(i));
            }
        });
}

}  // namespace game
