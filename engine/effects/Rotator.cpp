/*
 * Turns the object each frame by its rate times the frame's delta, about its own or the world's
 * axes. The quaternion of the last step is kept and rebuilt only when the step's angles change.
 */
#include "engine/effects/Rotator.h"

#include <cstring>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

void Rotator::Update() {
    if (!isOn) return;
    // At 90 degrees per second, a 0.02 s frame gives a step of 1.8 degrees.
    const glm::vec3 degrees = rotationRate * GetWorld().GetTime().DeltaTime();
    // Bit for bit, as Transform::Rotate would turn by exactly this.
    if (!_hasStep || std::memcmp(&degrees, &_stepDegrees, sizeof degrees) != 0) {
        _stepDegrees = degrees;
        _step = QuatFromEuler(degrees);
        _hasStep = true;
    }
    GetTransform().Rotate(_step, space);
}

void Rotator::Describe(TypeBuilder<Rotator>& type) {
    type.Base<Behaviour>()
        .Component()
        .Field("isOn", &Rotator::isOn)
        .Field("rotationRate", &Rotator::rotationRate)
        .Field("space", &Rotator::space)
        .Method("SwitchOn", &Rotator::SwitchOn)
        .Method("SwitchOff", &Rotator::SwitchOff);
}

}  // namespace engine
