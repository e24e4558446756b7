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

private:
    // The last frame's turn: at a steady rate and frame time it is the same every frame,
    // so its quaternion (three sines and cosines) is made once.
    glm::vec3 _stepDegrees{0};
    glm::quat _step{1, 0, 0, 0};
    bool _hasStep = false;
};

}  // namespace engine
