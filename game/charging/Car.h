// Car: drives one way along the lap. In the parking zone of a full, idle station it
// parks, charges, shows the money it earned and drives on; past the end of the lap it
// re-enters at its start point, with a freshly chosen body, once the start area is clear.
// Its speed comes from its animation controller (CarSpeed is animatable).
// Depends on: Charger, CarStartPoint, LevelController, Extension (Run), the tween engine,
// engine/animation, engine/effects (ParticleSystemRenderer), engine/text (TextLabel).
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
class Animator;
class Collider;
class ParticleSystem;
class ParticleSystemRenderer;
class TextLabel;
}  // namespace engine

namespace game {

class CarStartPoint;
class Charger;
class LevelController;

class Car : public engine::Behaviour {
public:
    // World units per second, along the car's forward axis.
    float CarSpeed = 0;

    // Called by the station at the end of the charge.
    void LeaveCharger();

    engine::GameObject* Visual() const { return _visual.Get(); }
    float FillPercentage() const { return GetFillPercentage(); }

    static void Describe(engine::TypeBuilder<Car>& type);

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void ResetCar();
    void UpdateCarVisual();
    float GetFillPercentage() const;
    void SetFillPercentage(float value);
    void Park(Charger& charger);
    void StartCharging();
    void ShowMoney();
    void StartFillTween(float duration);
    LevelController& Levels();

    engine::Ref<engine::Animator> _carAnimator;
    engine::Ref<engine::Collider> _carCollider;
    engine::Ref<engine::GameObject> _carVisualParent;
    engine::Ref<engine::GameObject> _carVisualEffects;
    engine::Ref<engine::GameObject> _chargeView;
    engine::Ref<engine::ParticleSystem> _chargeRadialFX;
    engine::Ref<engine::GameObject> _moneyView;
    engine::Ref<engine::TextLabel> _moneyAmount;
    engine::Ref<CarStartPoint> _carStartPoint;
    engine::Ref<engine::GameObject> _visual;
    engine::Ref<engine::ParticleSystemRenderer> _particleSystemRenderer;
    engine::Ref<LevelController> _levelController;
    float _moveLimit = 0;
    std::int32_t _moneyGain = 0;  // what the station pays for this stay
    // The renderer's overrides, copied out and back each step of the fill: kept, so that its
    // room is reused and a charging frame allocates nothing.
    mutable engine::MaterialPropertyBlock _fillBlock;
};

}  // namespace game
