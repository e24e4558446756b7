#include "game/screens/AtmosphereController.h"

#include <stdexcept>

#include "engine/animation/Animator.h"
#include "engine/content/ValidationContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/levels/LevelController.h"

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
                                               engine::Animator::StringToHash(AtmosphereBlend), engine::AnimatorParameterType::Float);
        });
}

AtmosphereController::Look AtmosphereController::LookFor(std::int32_t currency) {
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
    if (!levels) throw std::logic_error("AtmosphereController on '" + GetGameObject().Name() + "' has no _levelController");
    if (!animator) throw std::logic_error("AtmosphereController on '" + GetGameObject().Name() + "' has no _atmosphereAnimator");
    _currency = levels->Currency();
    const Look look = LookFor(_currency);
    animator->SetFloat(AtmosphereBlend, look.Target, look.DampingTime, GetWorld().GetTime().DeltaTime());
}

}  // namespace game
