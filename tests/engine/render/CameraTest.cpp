/*
 * Checks how Camera turns pixels into world rays and points and back, and how the main camera is
 * picked in a World. The ray tests place a camera through a shared fixture, send pixels out or
 * bring points in, and compare with hand-worked values or with the projection and view matrices.
 * Pixels count from the bottom left with y up, and a screen point's z is the depth ahead of the
 * camera, which makes the round trip possible. The main camera test changes one world step by
 * step, so its checks depend on their order.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <gtest/gtest.h>

#include "support/GlmExpect.h"

#include "engine/core/World.h"

using namespace engine;

namespace {

using testing_support::ExpectNear;

class ScreenRays : public ::testing::Test {
protected:
    // Every call adds one more camera object to the same world, so tests that loop over cases
    // leave the earlier cameras in place and must use the returned reference.
    Camera& Make(glm::vec3 position, glm::vec3 euler, int width, int height, float fov = 60) {
        auto& object = world.CreateGameObject("Camera");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(euler);
        auto& camera = object.AddComponent<Camera>();
        camera.pixelWidth = width;
        camera.pixelHeight = height;
        camera.fieldOfView = fov;
        return camera;
    }
    World world;
};

}  // namespace

TEST_F(ScreenRays, TheScreenCentreRayRunsAlongTheCameraForwardFromTheNearPlane) {
    Camera& camera = Make({1, 2, 3}, {30, 45, 0}, 1080, 1920);
    Ray ray = camera.ScreenPointToRay({540, 960});
    glm::vec3 forward = camera.GetTransform().Forward();
    ExpectNear(ray.direction, forward);
    ExpectNear(ray.origin, glm::vec3(1, 2, 3) + forward * camera.nearClipPlane);
}

TEST_F(ScreenRays, CornerRaysOfAKnownFieldOfViewWithYUpFromTheBottom) {
    // 90 degrees vertically: the top edge is one unit up per unit ahead; aspect widens x.
    struct Case {
        int width, height;
        glm::vec2 point;
        glm::vec3 direction;  // in the camera's own axes
    };
    // At 90 degrees the half height is 1 per unit ahead and the half width is width / height. For
    // 200x100 the right edge is at x = 2; for 100x200 the left edge is at x = -0.5.
    const Case cases[] = {
        {100, 100, {100, 100}, {1, 1, 1}},    // top right
        {100, 100, {0, 0}, {-1, -1, 1}},      // bottom left
        {200, 100, {200, 0}, {2, -1, 1}},     // bottom right of a wide view
        {100, 200, {0, 200}, {-0.5f, 1, 1}},  // top left of a tall view
    };
    for (const Case& c : cases) {
        // The quarter turn makes the camera's axes differ from the world's, so a ray left in
        // camera space would fail.
        Camera& camera = Make({0, 0, 0}, {0, 90, 0}, c.width, c.height, 90);
        Ray ray = camera.ScreenPointToRay(c.point);
        ExpectNear(ray.direction, camera.GetTransform().TransformDirection(glm::normalize(c.direction)));
    }
}

TEST_F(ScreenRays, WorldToScreenPointInvertsTheRayAndAgreesWithTheMatrices) {
    Camera& camera = Make({0, 10, -10}, {40, 10, 0}, 800, 600, 50);
    for (glm::vec2 pixel : {glm::vec2(400, 300), glm::vec2(10, 590), glm::vec2(799, 1), glm::vec2(250, 120)}) {
        Ray ray = camera.ScreenPointToRay(pixel);
        glm::vec3 world = ray.origin + ray.direction * 20.0f;
        glm::vec3 screen = camera.WorldToScreenPoint(world);
        EXPECT_NEAR(screen.x, pixel.x, 1e-2f);
        EXPECT_NEAR(screen.y, pixel.y, 1e-2f);
        // Only works because screen.z still holds the depth; x and y alone would name a whole ray.
        ExpectNear(camera.ScreenToWorldPoint(screen), world, 1e-3f);

        glm::vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * glm::vec4(world, 1);
        glm::vec2 ndc = glm::vec2(clip) / clip.w;
        EXPECT_NEAR((ndc.x + 1) / 2 * 800, pixel.x, 1e-2f);
        EXPECT_NEAR((ndc.y + 1) / 2 * 600, pixel.y, 1e-2f);
        // A point mirrored behind the camera divides to the same ndc, so only the sign of w tells
        // the two apart.
        EXPECT_GT(clip.w, 0) << "in front of the camera";
    }
}

TEST_F(ScreenRays, AnOrthographicRayIsParallelToForwardAndOffsetAcrossTheView) {
    Camera& camera = Make({0, 0, 0}, {0, 0, 0}, 200, 100);
    camera.orthographic = true;
    // This is half the view's height: 5 up, and 5 * 200 / 100 = 10 to the side, which is where the
    // top right ray starts.
    camera.orthographicSize = 5;
    Ray ray = camera.ScreenPointToRay({200, 100});
    ExpectNear(ray.direction, {0, 0, 1});
    ExpectNear(ray.origin, {10, 5, camera.nearClipPlane});
    // The depth is measured from the camera's position, not from the near plane, so a point at z =
    // 7 reads 7.
    glm::vec3 screen = camera.WorldToScreenPoint({-10, -5, 7});
    ExpectNear(screen, {0, 0, 7});
}

TEST_F(ScreenRays, AHorizontalFloorWidensATallViewAndLeavesAWideOneAlone) {
    // A point on the edge of a 16:9 frame at 45 degrees up and down.
    const float edge = std::tan(glm::radians(22.5f)) * 16.0f / 9.0f;
    // The half width per unit ahead is about 0.414 * 16 / 9 = 0.736, which makes the floor about
    // 72.7 degrees.
    const float floor = glm::degrees(2 * std::atan(edge));
    struct Case {
        int width, height;
        float vertical;  // the view's vertical angle, degrees
    };
    const Case cases[] = {
        {1280, 720, 45},   // framed for: untouched
        {2560, 1080, 45},  // wider: untouched
        {720, 1280, glm::degrees(2 * std::atan(edge * 1280 / 720))},
        {800, 900, glm::degrees(2 * std::atan(edge * 900 / 800))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Camera& camera = Make({0, 0, 0}, {0, 0, 0}, c.width, c.height, 45);
        camera.minHorizontalFieldOfView = floor;
        EXPECT_NEAR(camera.VerticalFieldOfView(), c.vertical, 1e-3f);
        // The 16:9 frame's side edge stays on the screen, at its edge or inside.
        const glm::vec3 side = camera.WorldToScreenPoint({edge * 10, 0, 10});
        // On the tall views the point lands exactly on the edge, so half a pixel is left for
        // rounding. At 2560x1080 it lands well inside, near x = 2240.
        EXPECT_LE(side.x, static_cast<float>(c.width) + 0.5f);
        // The matrices and the screen mapping agree on the widened view.
        const glm::vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * glm::vec4(edge * 10, 0, 10, 1);
        EXPECT_NEAR((clip.x / clip.w + 1) / 2 * static_cast<float>(c.width), side.x, 0.05f);
        ExpectNear(camera.ScreenToWorldPoint(side), glm::vec3(edge * 10, 0, 10), 1e-3f);
    }
}

TEST(MainCamera, IsTheFirstEnabledCameraTaggedMainCamera) {
    World world;
    EXPECT_EQ(Camera::Main(world), nullptr);
    // Created first, so creation order without the tag check would wrongly pick this one.
    auto& untagged = world.CreateGameObject("Overlay").AddComponent<Camera>();
    auto& first = world.CreateGameObject("Main").AddComponent<Camera>();
    first.GetGameObject().SetTag("MainCamera");
    auto& second = world.CreateGameObject("Spare").AddComponent<Camera>();
    second.GetGameObject().SetTag("MainCamera");

    EXPECT_EQ(Camera::Main(world), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), &second);
    second.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
    EXPECT_EQ(Camera::AllCameras(world), std::vector<Camera*>{&untagged});

    // Asked every frame, the answer is kept, but never past a camera coming back or a tag
    // changing anywhere.
    first.SetEnabled(true);
    EXPECT_EQ(Camera::Main(world), &first);
    // The second camera is still on an inactive object, so no tagged camera is left to take over.
    first.GetGameObject().SetTag("Untagged");
    EXPECT_EQ(Camera::Main(world), nullptr);
    untagged.GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(world), &untagged);
}
