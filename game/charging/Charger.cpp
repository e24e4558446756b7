/*
 * Holds a station's charge against its capacity and runs the paid stay of a car. Init comes first,
 * as it fetches the LevelController and the capacity that the rest relies on; LoadData may then
 * restore saved progress. Added charge goes through Fill, which opens the parking zone and the
 * next station once the capacity is reached. From then on Car::Park calls ChargeCar, whose timer
 * pays the income and releases the car.
 */
#include "game/charging/Charger.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/animation/Animator.h"
#include "engine/content/ValidationContext.h"
#include "engine/physics/Collider.h"
#include "engine/render/ChargeProperties.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/TextLabel.h"
#include "game/charging/Car.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/FeedbackEvents.h"
#include "game/levels/LevelController.h"
#include "game/util/Extension.h"

namespace game {

namespace {

// Animation states and the fill property, by id, computed once on first use.
struct ChargerIds {
    int Locked = engine::Animator::StringToHash("Locked");
    int Unlocked = engine::Animator::StringToHash("Unlocked");
    int Next = engine::Animator::StringToHash("Next");
    int VerticalFogThreshold = engine::Material::PropertyToID(engine::ChargeProperties::kStationFill);
};

const ChargerIds& Ids() {
    static const ChargerIds ids;
    return ids;
}

}  // namespace

void Charger::Describe(engine::TypeBuilder<Charger>& type) {
    type.Base<engine::Behaviour>()
        .Component()
        .Field("_id", &Charger::_id)
        .Field("_meshRenderer", &Charger::_meshRenderer)
        .Field("_chargedAmountText", &Charger::_chargedAmountText)
        .Field("_carTrigger", &Charger::_carTrigger)
        .Field("_carExitingCollider", &Charger::_carExitingCollider)
        .Field("_animator", &Charger::_animator)
        .Validate([](const Charger& c, engine::ValidationContext& v) {
            // The id is an index into ChargerCapacities. Its upper bound depends on the level's
            // settings, so Init checks that.
            if (c._id < 0) v.Error("_id", "must not be negative");
            // The states the station plays as it is locked, next in line and unlocked.
            const engine::Animator* animator = v.Resolve(c._animator);
            for (int state : {Ids().Locked, Ids().Next, Ids().Unlocked})
                engine::Animator::RequireState(v, "_animator", animator, state);
            // The fill glows through the body's first material slot.
            if (const engine::MeshRenderer* body = v.Resolve(c._meshRenderer); body && body->sharedMaterials.empty())
                v.Error("_meshRenderer", "has no material slot for the station's fill");
        });
}

LevelController& Charger::Levels() {
    LevelController* levels = _levelController.Get();
    if (!levels) throw std::logic_error("Charger " + std::to_string(_id) + ": used before Init");
    return *levels;
}

void Charger::Init() {
    _levelController = &ControllerHub::Get<LevelController>();
    _isUnlocked = false;
    _chargedAmount = 0;
    const auto& capacities = Levels().ChargerSettings().ChargerCapacities;
    if (_id < 0 || _id >= static_cast<int>(capacities.size()))
        throw std::out_of_range("ChargerSettings '" + Levels().ChargerSettings().Path() +
                                "': ChargerCapacities has no entry " + std::to_string(_id));
    // Must be set before UpdateVisual below, which divides by it.
    _chargeCapacity = capacities[static_cast<std::size_t>(_id)];
    SetParkingZoneActive(false);
    if (auto* exit = _carExitingCollider.Get()) exit->SetEnabled(false);
    Lock();
    UpdateVisual();
}

// Call after Init, which supplies the capacity: whether the station is full is worked out from the
// amount, not read from the save. Restoring a full station raises no event and does not call
// UnlockNextCharger.
void Charger::LoadData(const ChargerSaveData& chargerSaveData) {
    _isUnlocked = chargerSaveData.IsUnlocked;
    _chargedAmount = chargerSaveData.ChargedAmount;
    SetParkingZoneActive(IsReachedCapacity());
    if (IsReachedCapacity()) Unlock();
    UpdateVisual();
}

void Charger::Lock() {
    _isUnlocked = false;
    if (auto* animator = _animator.Get()) animator->Play(Ids().Locked);
}

void Charger::SetNext() {
    // Unlocked here means open for filling, not full; IsReachedCapacity tells the two apart.
    _isUnlocked = true;
    if (auto* animator = _animator.Get()) animator->Play(Ids().Next);
}

void Charger::Unlock() {
    _isUnlocked = true;
    if (auto* animator = _animator.Get()) animator->Play(Ids().Unlocked);
}

void Charger::ChargeCharger(float producedElectric) { Fill(producedElectric, IsReachedCapacity()); }

void Charger::SetChargeCapacity(float capacity) {
    if (IsReachedCapacity() || capacity <= 0) return;
    _chargeCapacity = capacity;
    // Passes false because the new capacity is already in place: holding 60 when the capacity
    // drops from 100 to 50, the station would look as if it had been full before, and
    // ChargerFullEvent would not be raised.
    Fill(0, false);
}

void Charger::Fill(float producedElectric, bool wasFull) {
    const float sum = _chargedAmount + producedElectric;
    // The surplus is dropped: 95 plus 10 with a capacity of 100 gives 100.
    _chargedAmount = sum < _chargeCapacity ? sum : _chargeCapacity;
    SetParkingZoneActive(IsReachedCapacity());
    UpdateVisual();
    if (IsReachedCapacity()) {
        Unlock();
        if (!wasFull) FeedbackEvents::ChargerFullEvent.Raise(*this);
        // Runs again for each later fill of a full station, unlike the event above, so
        // UnlockNextCharger has to cope with repeated calls.
        Levels().UnlockNextCharger(_id);
    }
}

std::int32_t Charger::ChargeCar(Car& car) {
    // Two switches control the zone: its object is active when the station is full, its collider
    // enabled when no car is being served. Fill may reactivate the object during a charge, and the
    // disabled collider still keeps a second car out.
    if (auto* trigger = _carTrigger.Get()) trigger->SetEnabled(false);
    const CarSettings& cars = Levels().CarSettings();
    const std::int32_t income = Levels().GetChargeIncome();
    // Held as a Ref because the car may be gone by the time the delay ends; the income is paid
    // either way.
    engine::Ref<Car> served(car);
    Extension::Run(*this, cars.CarEnterDuration + cars.CarChargeDuration, [this, served, income] {
        Levels().GainCurrency(income);
        FeedbackEvents::CarPaidEvent.Raise(*this);
        UpdateVisual();
        if (Car* leaving = served.Get()) leaving->LeaveCharger();
        // The car just released cannot trigger this again, as its own collider stays off until its
        // next lap.
        if (auto* trigger = _carTrigger.Get()) trigger->SetEnabled(true);
        if (auto* exit = _carExitingCollider.Get()) exit->SetEnabled(true);
        Extension::Run(*this, Levels().CarSettings().CarExitDuration, [this] {
            if (auto* exit = _carExitingCollider.Get()) exit->SetEnabled(false);
        });
    });
    return income;
}

std::string Charger::PercentText(float ratio) {
    // Half goes up, as the label's format rounds.
    const float percent = ratio * 100;
    // Adding a half and flooring turns 12.5 into 13 and 12.4 into 12.
    return fmt::format("{}%", static_cast<long long>(std::floor(static_cast<double>(percent) + 0.5)));
}

void Charger::UpdateVisual() {
    // Fill caps the charge, so a full station gives exactly 1, which maps to 100% on the label and
    // kStationFull on the material.
    const float ratio = _chargedAmount / _chargeCapacity;
    if (auto* label = _chargedAmountText.Get()) label->SetText(PercentText(ratio));
    if (auto* renderer = _meshRenderer.Get())
        Extension::SetFloat(*renderer, Ids().VerticalFogThreshold, ratio * engine::ChargeProperties::kStationFull);
}

void Charger::SetParkingZoneActive(bool active) {
    if (auto* trigger = _carTrigger.Get()) trigger->GetGameObject().SetActive(active);
}

}  // namespace game
