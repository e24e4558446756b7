/*
 * Carries a piece through hold, drag and drop. OnHold opens the recording of contacts, the contact
 * handlers keep the list of touched pieces, OnDrag derives the merge target and the feedback
 * material from that list, and OnUp either merges into the target or puts the normal look back.
 * Init has to run before a drop that merges, because the merge uses the level controller and the
 * haptic manager it fetches.
 */
#include "game/windmills/Entity.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/feedback/HapticManager.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/FeedbackEvents.h"
#include "game/levels/LevelController.h"
#include "game/windmills/EntityController.h"

namespace game {

void Entity::Init() {
    if (_isInitialized) return;
    _isInitialized = true;
    _levelController = &ControllerHub::Get<LevelController>();
    _hapticManager = &ControllerHub::Get<HapticManager>();
}

void Entity::OnHold() { _isHolding = true; }

void Entity::OnDrag(glm::vec3 worldPosition) {
    _isHolding = true;
    GetTransform().SetPosition(worldPosition);
    if (_level == _entityMaxLevel) return;  // the highest level never merges: no feedback

    const engine::AssetRef<engine::Material>* material =
        _touchingEntities.empty() ? &_canPlaceMaterial : &_cannotPlaceMaterial;
    // The list is in order of contact, so the first piece of equal level wins. A held level 2
    // touching levels 3, 2 and 2 targets the second, and the merge material replaces the blocked
    // one.
    for (const engine::Ref<Entity>& touching : _touchingEntities) {
        Entity* other = touching.Get();
        if (other && other->_level == _level) {
            _mergeTarget = other;
            other->SetMaterial(_mergeMaterial);
            material = &_mergeMaterial;
            break;
        }
    }
    SetMaterial(*material);
}

void Entity::SetMaterial(const engine::AssetRef<engine::Material>& material) {
    if (!material) return;
    for (const MaterialData& data : _materialDataList)
        if (engine::Renderer* renderer = data.Renderer.Get()) renderer->SetSharedMaterial(material.Shared());
}

void Entity::ResetMaterial() {
    for (const MaterialData& data : _materialDataList)
        if (engine::Renderer* renderer = data.Renderer.Get()) renderer->SetSharedMaterial(data.Material.Shared());
}

void Entity::OnUp() {
    _isHolding = false;
    if (Entity* target = _mergeTarget.Get()) {
        target->MergeLevelUp();
        // Once the merge is done through (a windmill's is counted in the level's tally by
        // now), the one that stays is announced at its new level.
        FeedbackEvents::EntityMergedEvent.Raise(*target);
        _isMergedToAnotherEntity = true;
        // Taken off the controller's list before the object is destroyed. The return then skips
        // the clean-up below, which only a piece that stays needs.
        _levelController->EntityController().RemoveEntity(*this);
        GetWorld().Destroy(GetGameObject());
        return;
    }
    // Exits are ignored once the piece is no longer held, so entries left here would linger as
    // false contacts in the next hold.
    _touchingEntities.clear();
    ResetMaterial();
}

Entity* Entity::EntityOf(engine::Collider& other) { return other.GetComponentInParent<Entity>(); }

bool Entity::IsTouching(const Entity& entity) const {
    return std::any_of(_touchingEntities.begin(), _touchingEntities.end(),
                       [&entity](const engine::Ref<Entity>& e) { return e.Get() == &entity; });
}

void Entity::OnContactEnter(engine::Collider& other) {
    if (!_isHolding) return;
    Entity* entity = EntityOf(other);
    // A piece with several colliders can report more than one enter; it is listed once.
    if (entity && !IsTouching(*entity)) _touchingEntities.emplace_back(entity);
}

void Entity::OnContactExit(engine::Collider& other) {
    if (!_isHolding) return;
    Entity* entity = EntityOf(other);
    if (!entity || !IsTouching(*entity)) return;
    // Of the touched pieces only the target wears the merge material. Giving it up here lets the
    // next drag choose another from the list.
    if (_mergeTarget.Get() == entity) {
        entity->ResetMaterial();
        _mergeTarget.Reset();
    }
    std::erase_if(_touchingEntities, [entity](const engine::Ref<Entity>& e) { return e.Get() == entity; });
}

void Entity::MergeLevelUp() {
    // In a drop this runs on the piece that stays, which still wears the merge material the
    // dragged one gave it.
    ResetMaterial();
    SetLevel(_level + 1);
    _hapticManager->PlayHaptic(HapticType::MediumImpact);
}

void Entity::SetLevel(std::int32_t level) {
    _level = level;
    // The label is optional: without one the level still changes. Level 3 reads "Lv3".
    if (engine::TextLabel* label = _levelText.Get()) label->SetText(fmt::format("Lv{0}", _level));
}

void Entity::MaterialData::Describe(engine::TypeBuilder<MaterialData>& type) {
    type.Record().Field("Renderer", &MaterialData::Renderer).Field("Material", &MaterialData::Material);
}

void Entity::Describe(engine::TypeBuilder<Entity>& type) {
    type.Base<ListeningBehaviour>()
        .Component()
        .Field("_materialDataList", &Entity::_materialDataList)
        .Field("_canPlaceMaterial", &Entity::_canPlaceMaterial)
        .Field("_cannotPlaceMaterial", &Entity::_cannotPlaceMaterial)
        .Field("_mergeMaterial", &Entity::_mergeMaterial)
        .Field("_levelText", &Entity::_levelText);
}

}  // namespace game
