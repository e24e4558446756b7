// Charger: one charging station of a level. Windmills fill it; when full it opens the
// next station and serves cars: each car that drives into its parking zone is parked,
// charged for a set time, paid for and sent on. A station never loses charge.
// Depends on: LevelController, Car, ChargerSaveData, Extension (Run, SetFloat),
// engine/animation (Animator), engine/render (MeshRenderer), engine/text (TextLabel),
// engine/physics (Collider).
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/persistence/ChargerSaveData.h"

namespace engine {
class Animator;
class Collider;
class MeshRenderer;
class TextLabel;
}  // namespace engine

namespace game {

class Car;
class LevelController;

class Charger : public engine::Behaviour {
public:
    std::int32_t Id() const { return _id; }
    bool IsUnlocked() const { return _isUnlocked; }
    float ChargedAmount() const { return _chargedAmount; }
    float ChargeCapacity() const { return _chargeCapacity; }
    bool IsReachedCapacity() const { return _chargedAmount >= _chargeCapacity; }

    // Empty and locked, with the capacity of the current level.
    void Init();
    void LoadData(const ChargerSaveData& chargerSaveData);
    // Open for filling.
    void SetNext();
    // Full and open to cars.
    void Unlock();
    void ChargeCharger(float producedElectric);
    // A capacity edited while the level plays (live reload): a station not yet full takes
    // it, and fills at once if it already holds that much; a full one keeps its own.
    void SetChargeCapacity(float capacity);
    // Serves a car that has just driven into the parking zone. Returns what the charge
    // will pay: the amount is decided now, so the car shows what is paid even if the
    // income changes during the charge.
    std::int32_t ChargeCar(Car& car);

    // The label text for a fill ratio: the percentage rounded half up, then "%".
    static std::string PercentText(float ratio);

    static void Describe(engine::TypeBuilder<Charger>& type);

private:
    void Lock();
    void UpdateVisual();
    void Fill(float producedElectric, bool wasFull);
    void SetParkingZoneActive(bool active);
    LevelController& Levels();

    std::int32_t _id = 0;
    engine::Ref<engine::MeshRenderer> _meshRenderer;
    engine::Ref<engine::TextLabel> _chargedAmountText;
    bool _isUnlocked = false;
    float _chargeCapacity = 0;
    float _chargedAmount = 0;
    engine::Ref<engine::Collider> _carTrigger;
    engine::Ref<engine::Collider> _carExitingCollider;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<LevelController> _levelController;
};

}  // namespace game
