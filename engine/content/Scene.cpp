/*
 * Copies a scene's prototype into a world, and describes the scene list with a rule that rejects
 * empty entries.
 */
#include "engine/content/Scene.h"

#include "engine/content/ValidationContext.h"
#include "engine/core/World.h"

namespace engine {

void Scene::Build(World& world) const {
    World::CreationBatch batch(world);
    _prototype.Instantiate(world, nullptr);
}

void SceneList::Describe(TypeBuilder<SceneList>& type) {
    type.Base<Asset>()
        .Asset()
        .Field("Scenes", &SceneList::Scenes)
        .Required()
        .Validate([](const SceneList& list, ValidationContext& v) {
            // Keeps going after a null entry, so one check reports each gap: a null third entry is
            // reported at "Scenes/2".
            for (std::size_t i = 0; i < list.Scenes.size(); ++i)
                if (!list.Scenes[i]) v.Error("Scenes/" + std::to_string(i), "every build index needs a scene");
        });
}

}  // namespace engine
