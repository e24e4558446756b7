// Rotator: spins its object at a set rate every frame, such as a windmill's propeller.
// The rate is in degrees per second about each axis, either the object's own axes or the
// world's; it turns with the scaled game clock, so a paused game stops it.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {

template <class T>
class TypeBuilder;

class Rotator final : public Behaviour {
public:
    bool isOn = true;
    glm::vec3 rotationRate{0, 90, 0};  // degrees per second
    Space space = Space::Self;

    void SwitchOn() { isOn = true; }
    void SwitchOff() { isOn = false; }

    void Update() override;

    static void Describe(TypeBuilder<Rotator>& type);
};

}  // namespace engine
