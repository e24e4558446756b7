// BillboardFacingY: keeps an object (a label, an icon) upright and turned about its
// parent's vertical axis so that its forward axis points horizontally at the main camera.
// Depends on: engine/render (Camera::Main), engine/core (Transform).
#pragma once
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
};
