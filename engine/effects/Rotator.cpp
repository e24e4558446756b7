#include "engine/effects/Rotator.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

void Rotator::Update() {
    if (!isOn) return;
    GetTransform().Rotate(rotationRate * GetWorld().GetTime().DeltaTime(), space);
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
