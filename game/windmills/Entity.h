// Entity: the base of every piece the player can pick up, drag over the board and drop,
// and that merges with a piece of its own level into one piece of the next level.
// While held it records the other pieces its contact area touches, picks the one it
// would merge into, and shows this with one of three feedback materials (free, blocked,
// merge). Dropped on a merge target, the target rises one level and this piece goes.
//
// The piece's root carries its physics body and this component; its contact area is a
// trigger collider of that body, so contacts arrive through OnTriggerEnter/Exit.
//
// Depends on: ListeningBehaviour, LevelController (EntityController), HapticManager,
// engine/render (Renderer, Material), engine/text (TextLabel), engine/physics (Collider).
#pragma once
#include <climits>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextLabel.h"
#include "game/frame/ListeningBehaviour.h"

namespace engine {
class Collider;
}

namespace game {

class LevelController;
class HapticManager;

class Entity : public ListeningBehaviour {
public:
    // One renderer that shows the feedback, with the material it shows normally.
    struct MaterialData {
        engine::Ref<engine::Renderer> Renderer;
        engine::AssetRef<engine::Material> Material;

        static void Describe(engine::TypeBuilder<MaterialData>& type);
    };

    bool IsHolding() const { return _isHolding; }
    std::int32_t Level() const { return _level; }

    virtual void Init();
    virtual void OnDrag(glm::vec3 worldPosition);
    virtual void OnHold();
    virtual void OnUp();
    virtual void OnContactEnter(engine::Collider& other);
    virtual void OnContactExit(engine::Collider& other);
    virtual void MergeLevelUp();
    virtual void SetLevel(std::int32_t level);

    // Every feedback renderer shows `material`; none changes nothing.
    void SetMaterial(const engine::AssetRef<engine::Material>& material);
    // Every feedback renderer shows its own material again.
    void ResetMaterial();

    // The pieces touched while held, in order of first contact; the merge target.
    const std::vector<engine::Ref<Entity>>& TouchingEntities() const { return _touchingEntities; }
    Entity* MergeTarget() const { return _mergeTarget.Get(); }

    static void Describe(engine::TypeBuilder<Entity>& type);

    // The trigger contact area reports here.
    void OnTriggerEnter(engine::Collider& other) override { OnContactEnter(other); }
    void OnTriggerExit(engine::Collider& other) override { OnContactExit(other); }

protected:
    // The piece on the collider's object or its nearest ancestor that has one.
    static Entity* EntityOf(engine::Collider& other);

    std::vector<MaterialData> _materialDataList;
    engine::AssetRef<engine::Material> _canPlaceMaterial;
    engine::AssetRef<engine::Material> _cannotPlaceMaterial;
    engine::AssetRef<engine::Material> _mergeMaterial;
    engine::Ref<engine::TextLabel> _levelText;
    engine::Ref<LevelController> _levelController;
    bool _isInitialized = false;
    std::int32_t _level = 1;
    bool _isHolding = false;
    std::vector<engine::Ref<Entity>> _touchingEntities;
    engine::Ref<Entity> _mergeTarget;
    bool _isMergedToAnotherEntity = false;
    std::int32_t _entityMaxLevel = INT32_MAX;
    engine::Ref<HapticManager> _hapticManager;

private:
    bool IsTouching(const Entity& entity) const;
};

}  // namespace game
