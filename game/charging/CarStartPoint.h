// CarStartPoint: where a car re-enters the lap. Its start area (a trigger of random
// length) counts the other cars inside; the car may re-enter only when none is.
// Depends on: Car, LevelController (CarSettings), engine/physics (Collider).
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Collider;
}

namespace game {

class Car;

class CarStartPoint : public engine::Behaviour {
public:
    bool CanReset() const { return _carsInside == 0; }
    std::int32_t CarsInside() const { return _carsInside; }

    static void Describe(engine::TypeBuilder<CarStartPoint>& type);

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // The car of another start point, or null.
    Car* OtherCar(engine::Collider& other) const;

    engine::Ref<Car> _car;
    engine::Ref<engine::Transform> _triggerParent;
    std::int32_t _carsInside = 0;
};

}  // namespace game
