/*
 * Moves a car along local z until it passes its move limit, then puts it back at its start point
 * as soon as that is clear. Touching a station's trigger starts a stay: Park stops the car and
 * asks the Charger for the amount, StartCharging fills the ring, ShowMoney shows the amount, and
 * the Charger ends the stay through LeaveCharger. The stages are joined by delays, not by a state
 * variable, so car and station must count from the same moment with the same CarSettings.
 */
#include "game/charging/Car.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/animation/AnimatableProperties.h"
#include "engine/animation/Animator.h"
#include "engine/content/Prototype.h"
#include "engine/content/ValidationContext.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ParticleSystemRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ChargeProperties.h"
#include "engine/render/Material.h"
#include "engine/text/TextLabel.h"
#include "engine/tween/Tweens.h"
#include "game/charging/CarStartPoint.h"
#include "game/charging/Charger.h"
#include "game/frame/ControllerHub.h"
#include "game/levels/LevelController.h"
#include "game/util/Extension.h"

namespace game {

namespace {

// Animation parameters and the fill property, by id, computed once on first use.
struct CarIds {
    int CarGoing = engine::Animator::StringToHash("CarGoing");
    int ParkStart = engine::Animator::StringToHash("ParkStart");
    int ParkStop = engine::Animator::StringToHash("ParkStop");
    int FillPercentage = engine::Material::PropertyToID(engine::ChargeProperties::kRingFill);
};

// Built on the first call; initialisation of a local static is thread-safe, so worlds on several
// threads can share it.
const CarIds& Ids() {
    static const CarIds ids;
    return ids;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void Car::Describe(engine::TypeBuilder<Car>& type) {
    type.Base<engine::Behaviour>()
        .Component()
        .Field("CarSpeed", &Car::CarSpeed)
        .Field("_carAnimator", &Car::_carAnimator)
        .Field("_carCollider", &Car::_carCollider)
        .Field("_carVisualParent", &Car::_carVisualParent)
        .Required()
        .Field("_carVisualEffects", &Car::_carVisualEffects)
        .Field("_chargeView", &Car::_chargeView)
        .Field("_chargeRadialFX", &Car::_chargeRadialFX)
        .Field("_moneyView", &Car::_moneyView)
        .Field("_moneyAmount", &Car::_moneyAmount)
        .Field("_carStartPoint", &Car::_carStartPoint)
        .Required()
        .Validate([](const Car& c, engine::ValidationContext& v) {
            // What the car sets on its animator as it drives off and parks.
            const engine::Animator* animator = v.Resolve(c._carAnimator);
            engine::Animator::RequireParameter(v, "_carAnimator", animator, Ids().CarGoing,
                                               engine::AnimatorParameterType::Bool);
            engine::Animator::RequireParameter(v, "_carAnimator", animator, Ids().ParkStart,
                                               engine::AnimatorParameterType::Trigger);
            engine::Animator::RequireParameter(v, "_carAnimator", animator, Ids().ParkStop,
                                               engine::AnimatorParameterType::Trigger);
            // Every lap shows one of the bodies below the visual parent.
            const engine::Prototype* objects = v.Objects();
            // Catches at validation what UpdateCarVisual would throw on later. With no object list
            // or no resolved parent this test is skipped; a missing parent falls under Required
            // above.
            const int visuals = v.ObjectOf(c._carVisualParent);
            if (objects && visuals >= 0 && objects->objects[static_cast<std::size_t>(visuals)].children.empty())
                v.Error("_carVisualParent", "'" + objects->objects[static_cast<std::size_t>(visuals)].name +
                                                "' has no car body below it to show");
        });
    // The car's animations drive its speed.
    engine::AnimatableProperties::Global().Float<Car>("Car", "CarSpeed", &Car::CarSpeed);
}

// Start sets the reference, so a call before that throws instead of following a null pointer.
LevelController& Car::Levels() {
    LevelController* levels = _levelController.Get();
    if (!levels) throw std::logic_error("Car '" + GetGameObject().Name() + "': used before it started");
    return *levels;
}

void Car::Start() {
    _levelController = &ControllerHub::Get<LevelController>();
    if (auto* fx = _chargeRadialFX.Get()) _particleSystemRenderer = fx->GetComponent<engine::ParticleSystemRenderer>();
    const engine::Transform* parent = GetTransform().Parent();
    // Update compares the local z, so the parent's offset is taken off the limit: MoveLimit 50
    // under a parent at z 10 gives 40. This is worked out once, so a parent moved later does not
    // shift it.
    _moveLimit = Levels().CarSettings().MoveLimit - (parent ? parent->LocalPosition().z : 0.0f);
    if (auto* animator = _carAnimator.Get()) animator->SetBool(Ids().CarGoing, true);
    SetShown(_chargeView, false);
    SetShown(_moneyView, false);
    UpdateCarVisual();
}

void Car::Update() {
    const float z = GetTransform().LocalPosition().z;
    if (z < _moveLimit) {
        GetTransform().Translate({0, 0, CarSpeed * GetWorld().GetTime().DeltaTime()});
    } else if (z > _moveLimit) {
        CarSpeed = 0;
        // Tried again each frame while the car is past the limit, because ResetCar returns without
        // changing anything as long as another car is in the start area.
        ResetCar();
    }
}

void Car::ResetCar() {
    CarStartPoint* start = _carStartPoint.Get();
    if (!start) throw std::logic_error("Car '" + GetGameObject().Name() + "': no _carStartPoint");
    if (!start->CanReset()) return;
    // The old body must be hidden before UpdateCarVisual points _visual at a new one, or both
    // could be showing.
    SetShown(_visual, false);
    GetTransform().SetPosition(start->GetTransform().Position());
    // Undoes what Park did; without this the car could not park on its next lap.
    if (auto* collider = _carCollider.Get()) collider->SetEnabled(true);
    SetShown(_chargeView, false);
    SetShown(_moneyView, false);
    UpdateCarVisual();
}

void Car::UpdateCarVisual() {
    if (auto* effects = _carVisualEffects.Get()) {
        // Off and on again, so that effects still active from the last lap are started afresh.
        effects->SetActive(false);
        effects->SetActive(true);
    }
    engine::GameObject* parent = _carVisualParent.Get();
    if (!parent || parent->GetTransform().ChildCount() == 0)
        throw std::logic_error("Car '" + GetGameObject().Name() + "': _carVisualParent has no car body");
    const int count = static_cast<int>(parent->GetTransform().ChildCount());
    // The result is used as a child index, so count itself must be left out: three bodies allow 0,
    // 1 and 2. The bodies not chosen are left as they are, so content must have them hidden at the
    // start.
    const int index = GetWorld().GetRandom().Range(0, count);
    _visual = &parent->GetTransform().Child(static_cast<std::size_t>(index)).GetGameObject();
    _visual->SetActive(true);
}

void Car::OnTriggerEnter(engine::Collider& other) {
    if (!other.IsTrigger()) return;
    // The Charger is looked up on the object that holds the trigger's rigidbody, not on the
    // trigger's own object, so a station needs both components side by side.
    engine::Rigidbody* body = other.AttachedRigidbody();
    if (!body) return;
    if (Charger* charger = body->GetComponent<Charger>()) Park(*charger);
}

void Car::Park(Charger& charger) {
    // Stays off until ResetCar, so a car that has left a station cannot be parked a second time on
    // the same lap.
    if (auto* collider = _carCollider.Get()) collider->SetEnabled(false);
    if (auto* animator = _carAnimator.Get()) {
        animator->SetBool(Ids().CarGoing, false);
        animator->SetTrigger(Ids().ParkStart);
    }
    // The station starts its own timer inside this call and the car starts its timer on the next
    // line, which keeps them in step. With an enter time of 1, a money delay of 2 and a charge
    // time of 4, the ring appears at 1, the money at 3, and the station sends the car on at 5.
    _moneyGain = charger.ChargeCar(*this);
    Extension::Run(*this, Levels().CarSettings().CarEnterDuration, [this] { StartCharging(); });
}

void Car::StartCharging() {
    const CarSettings& cars = Levels().CarSettings();
    SetShown(_chargeView, true);
    // The tween starts from the current value, which is still 1 after an earlier stay.
    SetFillPercentage(0);
    Extension::Run(*this, cars.CarMoneyGainDelay, [this] { ShowMoney(); });
    StartFillTween(cars.CarChargeDuration);
}

void Car::ShowMoney() {
    // The format comes from settings, so it is parsed at run time and a malformed one throws here.
    // "+{}" with a gain of 25 gives "+25".
    if (auto* label = _moneyAmount.Get())
        label->SetText(fmt::format(fmt::runtime(Levels().CarSettings().CarMoneyFormat), _moneyGain));
    SetShown(_moneyView, true);
}

// The money view is left showing; ResetCar hides it at the end of the lap.
void Car::LeaveCharger() {
    SetShown(_chargeView, false);
    if (auto* animator = _carAnimator.Get()) animator->SetTrigger(Ids().ParkStop);
}

void Car::StartFillTween(float duration) {
    GetWorld()
        .Get<engine::Tweens>()
        .To([this] { return GetFillPercentage(); }, [this](float value) { SetFillPercentage(value); }, 1, duration)
        .SetLink(*this);
}

float Car::GetFillPercentage() const {
    const engine::ParticleSystemRenderer* renderer = _particleSystemRenderer.Get();
    if (!renderer) return 0;
    renderer->GetPropertyBlock(_fillBlock);
    return _fillBlock.FindFloat(Ids().FillPercentage).value_or(0.0f);
}

void Car::SetFillPercentage(float value) {
    engine::ParticleSystemRenderer* renderer = _particleSystemRenderer.Get();
    if (!renderer) return;
    // Reads the current overrides first, because setting the block replaces them: starting from an
    // empty one would drop properties set elsewhere.
    renderer->GetPropertyBlock(_fillBlock);
    _fillBlock.SetFloat(Ids().FillPercentage, value);
    renderer->SetPropertyBlock(_fillBlock);
}

}  // namespace game
