/*
 * Checks that a label turns about the vertical towards the main camera while staying upright. The
 * fixture builds a world with a tagged camera and a label under a parent; each test moves the
 * camera, ticks, and reads the resulting turn.
 */
#include "game/screens/BillboardFacingY.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/render/Camera.h"

using namespace game;

namespace {

class Billboard : public ::testing::Test {
protected:
    Billboard() {
        auto& cameraObject = world.CreateGameObject("Camera");
        cameraObject.SetTag(engine::Camera::MainCameraTag);
        cameraObject.AddComponent<engine::Camera>();
        camera = &cameraObject.GetTransform();
        parent = &world.CreateGameObject("Parent").GetTransform();
        billboard = &world.CreateGameObject("Label", parent).AddComponent<BillboardFacingY>();
    }

    glm::vec3 Euler() const { return billboard->GetTransform().LocalEulerAngles(); }
    // World heading in degrees, 0 along +z and 90 along +x, whatever the parent's rotation.
    float Yaw() const {
        const glm::vec3 forward = billboard->GetTransform().Forward();
        return glm::degrees(std::atan2(forward.x, forward.z));
    }

    engine::World world;
    engine::Transform* camera = nullptr;
    engine::Transform* parent = nullptr;
    BillboardFacingY* billboard = nullptr;
};

}  // namespace

TEST_F(Billboard, TurnsUprightTowardsACameraToItsSide) {
    // Starts tilted, so the checks prove that pitch and roll are removed.
    billboard->GetTransform().SetLocalEulerAngles({30, 10, 45});
    camera->SetPosition({10, 6, 0});
    world.Tick(0.016);
    EXPECT_NEAR(Yaw(), 90, 1e-3);
    EXPECT_NEAR(billboard->GetTransform().Up().y, 1, 1e-5) << "upright";
    EXPECT_NEAR(billboard->GetTransform().Forward().y, 0, 1e-5) << "forward stays horizontal";

    // atan2(-3, -3) is -135 degrees; the camera's height plays no part.
    camera->SetPosition({-3, 2, -3});
    world.Tick(0.016);
    EXPECT_NEAR(Yaw(), -135, 1e-3);
}

TEST_F(Billboard, TurnsAboutItsParentsVerticalAxis) {
    parent->SetPosition({2, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    camera->SetPosition({12, 0, 0});  // along the parent's own forward
    world.Tick(0.016);
    // The parent already supplies the 90 degrees, so the local turn must be 0.
    EXPECT_NEAR(Euler().y, 0, 1e-3);
    EXPECT_NEAR(Yaw(), 90, 1e-3) << "in world space it still faces the camera";
}

TEST_F(Billboard, ACameraStraightAboveLeavesItsTurnAsItWas) {
    camera->SetPosition({5, 0, 5});
    world.Tick(0.016);
    // Directly overhead there is no horizontal direction to face, so the earlier 45 degrees must
    // remain.
    camera->SetPosition({0, 20, 0});
    for (int frame = 0; frame < 3; ++frame) world.Tick(0.016);
    EXPECT_NEAR(Yaw(), 45, 1e-3);
    EXPECT_FALSE(std::isnan(Euler().y));
}
