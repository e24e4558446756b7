/*
 * Turns the player's currency into a look for the level. Update picks a blend target and a damping
 * time from the currency band and feeds them to the animator, whose animation keys SunTurn,
 * SunTint and Dusk. LateUpdate then lays those three over the level's own light. It works from the
 * light's authored values, which LevelSun stores before the first write, so the result of one
 * frame never feeds into the next.
 */
#include "game/screens/AtmosphereController.h"

#include <stdexcept>

#include "engine/animation/AnimatableProperties.h"
#include "engine/animation/Animator.h"
#include "engine/content/ValidationContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelSettings.h"
#include "game/levels/LightingSettings.h"

namespace game {

namespace {

constexpr const char* AtmosphereBlend = "AtmosphereBlend";

}  // namespace

void AtmosphereController::Describe(engine::TypeBuilder<AtmosphereController>& type) {
    type.Base<engine::Behaviour>()
        .Component()
        .Field("_atmosphereAnimator", &AtmosphereController::_atmosphereAnimator)
        .Required()
        .Field("_levelController", &AtmosphereController::_levelController)
        .Required()
        .Validate([](const AtmosphereController& a, engine::ValidationContext& v) {
            // The look follows the currency through this float of the animator.
            engine::Animator::RequireParameter(v, "_atmosphereAnimator", v.Resolve(a._atmosphereAnimator),
                                               engine::Animator::StringToHash(AtmosphereBlend),
                                               engine::AnimatorParameterType::Float);
        });
    // The animation reaches these three members by the names given here, so a renamed property has
    // to be renamed in the animation as well.
    engine::AnimatableProperties::Global().Vector3<AtmosphereController>("AtmosphereController", "SunTurn",
                                                                         &AtmosphereController::SunTurn);
    engine::AnimatableProperties::Global().Vector4<AtmosphereController>("AtmosphereController", "SunTint",
                                                                         &AtmosphereController::SunTint);
    engine::AnimatableProperties::Global().Float<AtmosphereController>("AtmosphereController", "Dusk",
                                                                       &AtmosphereController::Dusk);
}

AtmosphereController::Look AtmosphereController::LookFor(std::int32_t currency) {
    // Bounds are inclusive and tested in rising order: 100 still gives target 0 and 101 gives 1.
    // Zero and negative amounts fall into the first band.
    if (currency <= 100) return {0, 3};
    if (currency <= 1000) return {1, 3};
    if (currency <= 5000) return {2, 3};
    if (currency <= 50000) return {3, 3};
    if (currency <= 170000) return {4, 10};
    if (currency <= 330000) return {0, 3};
    return {4, 10};
}

void AtmosphereController::Update() {
    LevelController* levels = _levelController.Get();
    engine::Animator* animator = _atmosphereAnimator.Get();
    if (!levels)
        throw std::logic_error("AtmosphereController on '" + GetGameObject().Name() + "' has no _levelController");
    if (!animator)
        throw std::logic_error("AtmosphereController on '" + GetGameObject().Name() + "' has no _atmosphereAnimator");
    _currency = levels->Currency();
    const Look look = LookFor(_currency);
    static const int blend = engine::Animator::StringToHash(AtmosphereBlend);
    // Crossing a band changes only the target, and the damped float moves on from where it stands.
    // From 170000 to 170001 the target drops from 4 to 0 and the look glides back.
    animator->SetFloat(blend, look.Target, look.DampingTime, GetWorld().GetTime().DeltaTime());
}

// The first light of the level being played; a new level brings a new one, whose authored
// look is taken before anything turns it.
engine::Light* AtmosphereController::LevelSun() {
    LevelController* levels = _levelController.Get();
    game::LevelFacade* level = levels ? levels->LevelFacade() : nullptr;
    const SunSearch now{level, engine::GameObject::StructureStamp(), engine::Transform::HierarchyStamp()};
    // The member's initial structure stamp is all ones, so the first call differs even with no
    // level and runs the search.
    if (now != _sunSearch) {
        _sunSearch = now;
        _sunFound = level ? level->GetComponentInChildren<engine::Light>() : nullptr;
    }
    engine::Light* sun = _sunFound;
    // The same light found by a repeated search must not be read again, because it already carries
    // the last turn and tint. An authored intensity of 1 dimmed to 0.5 would be taken as authored
    // and dimmed to 0.25.
    if (sun && sun != _sun.Get()) {
        _sun = sun;
        _authored = {sun->GetTransform().LocalEulerAngles(), sun->color, sun->intensity};
    }
    return sun;
}

void AtmosphereController::LateUpdate() {
    engine::Light* sun = LevelSun();
    if (!sun) return;
    sun->GetTransform().SetLocalEulerAngles(_authored.eulerAngles + SunTurn);
    // Dusk 0 leaves a factor of 1 and Dusk 1 gives the full DuskTint. With a DuskTint red of 0.6,
    // Dusk 0.5 gives 0.8, and a SunTint red of 0.5 makes that 0.4.
    const glm::vec4 tint =
        SunTint * glm::mix(glm::vec4(1), _levelController->CurrentLevelSettings().LightingSettings->DuskTint, Dusk);
    // The tint's fourth component scales the intensity below, so the colour keeps its authored
    // alpha.
    sun->color = engine::Color(glm::vec3(_authored.color) * glm::vec3(tint), _authored.color.w);
    sun->intensity = _authored.intensity * tint.w;
}

}  // namespace game
