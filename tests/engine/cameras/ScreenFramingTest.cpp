// ScreenFraming: the camera is placed so that the authored region fills each window shape
// inside its margins, and the look of the nearest authored shapes is blended.
#include "engine/cameras/ScreenFraming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <fmt/format.h>

#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

class Framed : public ::testing::Test {
protected:
    Framed() {
        auto& real = world.CreateGameObject("Main Camera");
        real.SetTag("MainCamera");
        camera = &real.AddComponent<Camera>();
        real.AddComponent<CameraBrain>().blendTime = 0;
        auto& v = world.CreateGameObject("Gameplay");
        virtualCamera = &v.AddComponent<VirtualCamera>();
        framing = &v.AddComponent<ScreenFraming>();
        // A wide, flat region like a board beside a row of stations.
        std::vector<glm::vec3> area;
        for (float x : {-8.0f, 11.0f})
            for (float z : {-6.0f, 6.0f})
                for (float y : {0.0f, 4.0f}) area.push_back({x, y, z});
        framing->SetArea(std::move(area));
        framing->SetShapes({{0.5f, 40, 80, {0.1f, 0.1f, 0.2f, 0.3f}}, {2.0f, 24, 60, {0.1f, 0.1f, 0.35f, 0.4f}}});
    }
    // Every area point's screen position, in fractions of the half-screen from the centre.
    std::vector<glm::vec2> Projected() const {
        std::vector<glm::vec2> out;
        for (const glm::vec3& p : framing->Area()) {
            glm::vec3 s = camera->WorldToScreenPoint(p);
            EXPECT_GT(s.z, 0);
            out.push_back({2 * s.x / camera->pixelWidth - 1, 2 * s.y / camera->pixelHeight - 1});
        }
        return out;
    }

    // The region lies inside the band the margins leave, fills it on one axis and sits
    // midway in it on the other.
    void ExpectInsideItsBand(const glm::vec4& m) const {
        glm::vec2 low(1e9f), high(-1e9f);
        for (glm::vec2 p : Projected()) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        const float eps = 1e-3f;
        EXPECT_GE(low.x, -(1 - m.x) - eps);
        EXPECT_LE(high.x, 1 - m.y + eps);
        EXPECT_GE(low.y, -(1 - m.z) - eps);
        EXPECT_LE(high.y, 1 - m.w + eps);
        const bool acrossFull = low.x < -(1 - m.x) + 0.01f && high.x > 1 - m.y - 0.01f;
        const bool upFull = low.y < -(1 - m.z) + 0.01f && high.y > 1 - m.w - 0.01f;
        EXPECT_TRUE(acrossFull || upFull) << "the region is left smaller than its band lets it be";
        // On the axis with room, the region lies midway between its margins, not against one.
        const float roomLow = acrossFull ? low.y + (1 - m.z) : low.x + (1 - m.x);
        const float roomHigh = acrossFull ? (1 - m.w) - high.y : (1 - m.y) - high.x;
        EXPECT_NEAR(roomLow, roomHigh, 0.05f) << "the region is pushed against one side";
    }

    World world;
    Camera* camera = nullptr;
    VirtualCamera* virtualCamera = nullptr;
    ScreenFraming* framing = nullptr;
};

TEST_F(Framed, EveryShapeKeepsTheRegionInsideItsMarginsAndFillsItOnOneAxis) {
    for (glm::ivec2 screen : {glm::ivec2(720, 1280), glm::ivec2(1080, 2400), glm::ivec2(800, 900),
                              glm::ivec2(1280, 720), glm::ivec2(2560, 1080)}) {
        SCOPED_TRACE(fmt::format("{}x{}", screen.x, screen.y));
        camera->pixelWidth = screen.x;
        camera->pixelHeight = screen.y;
        world.Tick(0.02);
        world.Tick(0.02);
        EXPECT_FLOAT_EQ(camera->fieldOfView, framing->ShapeFor(camera->Aspect()).fieldOfView);
        ExpectInsideItsBand(framing->ShapeFor(camera->Aspect()).margins);
    }
}

// A margin past the centre frames the region in a band to one side (beside a panel that
// takes the rest of the screen): every point lies in that band, which it fills on one axis
// and is centred in on the other.
TEST_F(Framed, AMarginPastTheCentreFramesTheRegionInABandToOneSide) {
    struct Case {
        glm::ivec2 screen;
        glm::vec4 margins;
    };
    for (const Case c : {Case{{1280, 720}, {1.3f, 0.05f, 0.1f, 0.1f}}, Case{{720, 1280}, {0.05f, 0.05f, 1.2f, 0.1f}},
                         Case{{2560, 1080}, {0.1f, 1.4f, 0.2f, 0.05f}}}) {
        SCOPED_TRACE(fmt::format("{}x{}", c.screen.x, c.screen.y));
        framing->SetShapes({{1.0f, 30, 60, c.margins}});
        camera->pixelWidth = c.screen.x;
        camera->pixelHeight = c.screen.y;
        world.Tick(0.02);
        world.Tick(0.02);
        ExpectInsideItsBand(c.margins);
    }
}

// The pose is kept from frame to frame; any change of the window or the fields, or anything
// else moving the camera or what it hangs from, is still seen at the next frame.
TEST_F(Framed, AChangedWindowOrFieldMovesTheCameraAtTheNextFrame) {
    camera->pixelWidth = 1280;
    camera->pixelHeight = 720;
    struct Change {
        const char* name;
        std::function<void()> act;
    };
    const Change changes[] = {
        {"window", [&] { camera->pixelWidth = 720, camera->pixelHeight = 1280; }},
        {"area",
         [&] {
             auto area = framing->Area();
             area.front().x -= 6;
             framing->SetArea(area);
         }},
        {"shapes",
         [&] {
             auto shapes = framing->Shapes();
             shapes.back().pitch += 10;
             shapes.back().fieldOfView += 5;
             framing->SetShapes(shapes);
         }},
        {"yaw", [&] { framing->SetYaw(framing->Yaw() + 30); }},
    };
    world.Tick(0.02);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const glm::vec3 before = framing->GetTransform().Position();
        change.act();
        world.Tick(0.02);
        const FramingPose pose = framing->Solve(camera->Aspect());
        EXPECT_GT(glm::length(framing->GetTransform().Position() - before), 0.01f);
        EXPECT_LT(glm::length(framing->GetTransform().Position() - pose.position), 1e-4f);
        EXPECT_FLOAT_EQ(virtualCamera->lens.fieldOfView, pose.fieldOfView);
    }
}

TEST_F(Framed, WhatElseMovesTheCameraOrItsLensIsPutBackAtTheNextFrame) {
    auto& rig = world.CreateGameObject("Rig");
    framing->GetTransform().SetParent(&rig.GetTransform());
    camera->pixelWidth = 1280;
    camera->pixelHeight = 720;
    world.Tick(0.02);
    const FramingPose pose = framing->Solve(camera->Aspect());
    const glm::quat turn = QuatFromEuler(pose.eulerAngles);
    struct Change {
        const char* name;
        std::function<void()> act;
    };
    const Change changes[] = {
        {"position",
         [&] {
             framing->GetTransform().SetPosition({1, 2, 3});
         }},
        {"rotation",
         [&] {
             framing->GetTransform().SetEulerAngles({0, 90, 0});
         }},
        {"parent moved",
         [&] {
             rig.GetTransform().SetPosition({5, 0, -4});
         }},
        {"parent turned",
         [&] {
             rig.GetTransform().SetEulerAngles({0, 45, 0});
         }},
        {"lens", [&] { virtualCamera->lens.fieldOfView = 12; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.act();
        world.Tick(0.02);
        EXPECT_LT(glm::length(framing->GetTransform().Position() - pose.position), 1e-4f);
        EXPECT_GT(std::abs(glm::dot(framing->GetTransform().Rotation(), turn)), 1 - 1e-5f);
        EXPECT_FLOAT_EQ(virtualCamera->lens.fieldOfView, pose.fieldOfView);
    }
}

TEST_F(Framed, BetweenTwoShapesTheLookIsBlendedAndBeyondThemItIsTheNearest) {
    EXPECT_FLOAT_EQ(framing->ShapeFor(0.3f).pitch, 40);
    EXPECT_FLOAT_EQ(framing->ShapeFor(3.0f).pitch, 24);
    // Square is halfway between 1:2 and 2:1 by the logarithm of the aspect.
    const FramingShape square = framing->ShapeFor(1.0f);
    EXPECT_NEAR(square.pitch, 32, 1e-4f);
    EXPECT_NEAR(square.fieldOfView, 70, 1e-4f);
    EXPECT_NEAR(square.margins.w, 0.35f, 1e-5f);
}

TEST_F(Framed, ATallWindowSeesTheRegionFromHigherUpThanAWideOne) {
    const FramingPose tall = framing->Solve(9.0f / 16), wide = framing->Solve(16.0f / 9);
    EXPECT_GT(tall.eulerAngles.x, wide.eulerAngles.x);
    EXPECT_GT(tall.position.y, wide.position.y);
}

}  // namespace
}  // namespace engine
