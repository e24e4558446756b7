/*
 * Gives the start area a random length once, then keeps count of the other cars in it through
 * trigger events. Car::ResetCar asks CanReset before it moves the car back here.
 */
#include "game/charging/CarStartPoint.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/charging/Car.h"
#include "game/frame/ControllerHub.h"
#include "game/levels/LevelController.h"

namespace game {

void CarStartPoint::Describe(engine::TypeBuilder<CarStartPoint>& type) {
    type.Base<engine::Behaviour>()
        .Component()
        .Field("_car", &CarStartPoint::_car)
        .Field("_triggerParent", &CarStartPoint::_triggerParent)
        .Required();
}

void CarStartPoint::Start() {
    const glm::vec2 range = ControllerHub::Get<LevelController>().CarSettings().RandomDistance;
    const float length = GetWorld().GetRandom().Range(range.x, range.y);
    if (engine::Transform* trigger = _triggerParent.Get()) {
        const glm::vec3 scale = trigger->LocalScale();
        // Only z changes: with a RandomDistance of 4 to 9, a draw of 6.5 makes the z scale 6.5.
        trigger->SetLocalScale({scale.x, scale.y, length});
    }
}

Car* CarStartPoint::OtherCar(engine::Collider& other) const {
    engine::Rigidbody* body = other.AttachedRigidbody();
    Car* car = body ? body->GetComponent<Car>() : nullptr;
    // The point's own car is left out, or it could block its own return. Enter and exit share this
    // filter so that the count goes back to zero.
    return car && car != _car.Get() ? car : nullptr;
}

void CarStartPoint::OnTriggerEnter(engine::Collider& other) {
    if (OtherCar(other)) ++_carsInside;
}

void CarStartPoint::OnTriggerExit(engine::Collider& other) {
    if (OtherCar(other)) --_carsInside;
}

}  // namespace game
