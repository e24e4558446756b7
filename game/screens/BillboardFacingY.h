// BillboardFacingY: keeps an object (a label, an icon) upright and turned about its
// parent's vertical axis so that its forward axis points horizontally at the main camera.
// Depends on: engine/render (Camera::Main), engine/core (Transform).
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

class BillboardFacingY : public engine::Behaviour {
public:
    // Turns the object towards a camera at `cameraPosition` (world space).
    void FaceTowards(const glm::vec3& cameraPosition);

    static void Describe(engine::TypeBuilder<BillboardFacingY>& type);

protected:
    void Update() override;

private:
    // The yaw last set and the rotation it gave: the same yaw again changes nothing.
    float _lastYaw = 0;
    glm::quat _lastRotation{0, 0, 0, 0};
};
