#include "game/screens/BillboardFacingY.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace game {

namespace {

// Below this horizontal distance the camera is as good as straight above or below.
constexpr float DegenerateHorizontal = 1e-6f;

}  // namespace

void BillboardFacingY::Describe(engine::TypeBuilder<BillboardFacingY>& type) {
    type.Base<engine::Behaviour>().Component();
}

void BillboardFacingY::Update() {
    // Without a main camera (between scene loads) there is nothing to face.
    if (engine::Camera* camera = engine::Camera::Main(GetWorld())) FaceTowards(camera->GetTransform().Position());
}

void BillboardFacingY::FaceTowards(const glm::vec3& cameraPosition) {
    engine::Transform& transform = GetTransform();
    if (_faced && cameraPosition == _lastCamera && transform.Version() == _lastVersion) return;
    _faced = true;
    _lastCamera = cameraPosition;
    Turn(transform, cameraPosition);
    _lastVersion = transform.Version();
}

void BillboardFacingY::Turn(engine::Transform& transform, const glm::vec3& cameraPosition) {
    glm::vec3 toCamera = cameraPosition - transform.Position();
    if (engine::Transform* parent = transform.Parent()) toCamera = parent->InverseTransformDirection(toCamera);
    // Straight above, every turn faces the camera equally: keep the last one, so the
    // object does not spin on rounding noise.
    if (std::hypot(toCamera.x, toCamera.z) < DegenerateHorizontal) return;
    transform.SetLocalEulerAngles({0, glm::degrees(std::atan2(toCamera.x, toCamera.z)), 0});
}

}  // namespace game
