#include "engine/effects/Rotator.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

void Rotator::Update() {
    if (!isOn) return;
    GetTransform().Rotate(rotationRate * GetWorld().GetTime().DeltaTime(), space);
}

void Rotator::Describe() {
    TypeBuilder<Rotator>("Rotator")
        .Base<Behaviour>()
        .Component()
        .Method("SwitchOn", &Rotator::SwitchOn)
        .Method("SwitchOff", &Rotator::SwitchOff);
}

}  // namespace engine
