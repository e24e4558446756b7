// BillboardFacingY: keeps an object (a label, an icon) upright and turned about its
// parent's vertical axis so that its forward axis points horizontally at the main camera.
// Depends on: engine/render (Camera::Main), engine/core (Transform).
#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class BillboardFacingY : public engine::Behaviour {
public:
    // Turns the object towards a camera at `cameraPosition` (world space).
    void FaceTowards(const glm::vec3& cameraPosition);

    static void Describe(engine::TypeBuilder<BillboardFacingY>& type);

protected:
    void Update() override;

private:
    void Turn(engine::Transform& transform, const glm::vec3& cameraPosition);

    // What the last turn was worked out from: with the camera where it was and the
    // transform's version unchanged (nothing here or above it moved), it would come out the same.
    bool _faced = false;
    glm::vec3 _lastCamera{0};
    std::uint64_t _lastVersion = 0;
};

}  // namespace game
