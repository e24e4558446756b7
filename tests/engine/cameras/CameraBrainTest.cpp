/*
 * Drives virtual cameras, the brain and the real camera through World::Tick and checks where the
 * view ends up. On a tick the brain chooses among the enabled virtual cameras by priority and
 * passes the chosen one's state to the real camera, blended while a switch is under way. One
 * fixture places its cameras by their own objects; the other lets a camera follow and look at a
 * car through the transposer. Noise is tested both through the view and as a plain function.
 */
#include "engine/cameras/CameraBrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/cameras/PerlinNoise.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// The game's three cameras around one level: gameplay, success and fail, each placed
// by its own object (no follow target), and the real camera with its brain.
class ThreeCameras : public ::testing::Test {
protected:
    ThreeCameras() {
        auto& real = world.CreateGameObject("Main Camera");
        real.SetTag("MainCamera");
        camera = &real.AddComponent<Camera>();
        brain = &real.AddComponent<CameraBrain>();
        // With no blend time a switch is a cut, so a test can compare the view after a single
        // tick. The blending test sets its own time.
        brain->blendTime = 0;
        gameplay = &Virtual("Gameplay", {0, 10, -10}, 10);
        success = &Virtual("Success", {5, 3, -5}, 10);
        // Created last and with the same priority as the others, this camera wins the tie until
        // another one is enabled again.
        fail = &Virtual("Fail", {-5, 3, -5}, 10);
    }
    VirtualCamera& Virtual(std::string name, glm::vec3 position, int priority) {
        auto& g = world.CreateGameObject(std::move(name));
        g.GetTransform().SetPosition(position);
        auto& v = g.AddComponent<VirtualCamera>();
        v.priority = priority;
        return v;
    }
    void Select(VirtualCamera* chosen) {
        // 11 against 10 settles the choice whatever order the cameras were enabled in. A pointer
        // to none of the three would leave them tied at 10.
        for (VirtualCamera* v : {gameplay, success, fail}) v->priority = v == chosen ? 11 : 10;
    }
    glm::vec3 Seen() const { return camera->GetTransform().Position(); }

    World world;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    VirtualCamera* gameplay = nullptr;
    VirtualCamera* success = nullptr;
    VirtualCamera* fail = nullptr;
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    // The tolerance applies to the distance between the points, not to each component, and a
    // failure prints only the first point.
    EXPECT_NEAR(glm::distance(a, b), 0, tolerance) << a.x << "," << a.y << "," << a.z;
}

}  // namespace

TEST_F(ThreeCameras, TheHighestPriorityCameraShowsTheScene) {
    // Gameplay comes up twice so that going back to a camera shown earlier is covered too.
    for (VirtualCamera* chosen : {success, gameplay, fail, gameplay}) {
        Select(chosen);
        world.Tick(0.02);
        EXPECT_EQ(brain->ActiveVirtualCamera(), chosen);
        ExpectNear(Seen(), chosen->GetTransform().Position());
    }
}

// Without targets a virtual camera is where its object is, and leaves the object as it
// is: writing its own rotation back would normalise it again, which for some rotations
// changes the last bit, and mark it (and all under it) moved on every frame.
TEST_F(ThreeCameras, ACameraWithoutTargetsLeavesItsObjectUntouched) {
    Select(gameplay);
    Transform& placed = gameplay->GetTransform();
    // Only some rotations change when normalised again, so 180 pitches from 0 to 89.5 degrees are
    // tried instead of one.
    for (float pitch = 0; pitch < 90; pitch += 0.5f) {
        SCOPED_TRACE(pitch);
        placed.SetEulerAngles({pitch, 17, 0});
        world.Tick(0.02);
        // Read after a tick has taken in the new angles, so only what the still frames do can
        // change it.
        const std::uint64_t version = placed.Version();
        const glm::quat rotation = placed.LocalRotation();
        for (int frame = 0; frame < 3; ++frame) world.Tick(0.02);
        ASSERT_EQ(placed.Version(), version);
        // Compared exactly, since a tolerance would hide the last-bit change this test is about.
        ASSERT_EQ(placed.LocalRotation(), rotation);
        ASSERT_EQ(brain->Output().rotation, placed.Rotation());
        ASSERT_EQ(brain->Output().position, placed.Position());
    }
}

// A still view is not placed again each frame, yet whatever else moves the real camera, or
// what it hangs from, is put right at the next frame.
TEST_F(ThreeCameras, WhatElseMovesTheRealCameraIsPutBackAtTheNextFrame) {
    auto& rig = world.CreateGameObject("Rig");
    camera->GetTransform().SetParent(&rig.GetTransform());
    Select(gameplay);
    gameplay->GetTransform().SetEulerAngles({30, 0, 0});
    // The first two moves act on the camera itself. The last two go through its parent and leave
    // its local values alone, so a check of the local pose only would miss them.
    const std::function<void()> moves[] = {
        [&] {
            camera->GetTransform().SetPosition({1, 2, 3});
        },
        [&] {
            camera->GetTransform().SetEulerAngles({0, 80, 0});
        },
        [&] {
            rig.GetTransform().SetPosition({4, 0, 4});
        },
        [&] {
            rig.GetTransform().SetEulerAngles({0, 0, 20});
        },
    };
    for (const auto& move : moves) {
        // The still frames bring the brain to the state where it has no reason to place the
        // camera, which is when an outside move could be overlooked.
        for (int still = 0; still < 3; ++still) world.Tick(0.02);
        move();
        world.Tick(0.02);
        ExpectNear(Seen(), gameplay->GetTransform().Position());
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product has to be near 1.
        EXPECT_GT(std::abs(glm::dot(camera->GetTransform().Rotation(), gameplay->GetTransform().Rotation())),
                  1 - 1e-5f);
    }
}

TEST_F(ThreeCameras, OfEqualPrioritiesTheOneEnabledLastShows) {
    world.Tick(0.02);
    EXPECT_EQ(brain->ActiveVirtualCamera(), fail);
    success->SetEnabled(false);
    // Enabling again makes success the latest, ahead of fail. Once its object is inactive the tie
    // falls back to fail, which was enabled after gameplay.
    success->SetEnabled(true);
    world.Tick(0.02);
    EXPECT_EQ(brain->ActiveVirtualCamera(), success);
    success->GetGameObject().SetActive(false);
    world.Tick(0.02);
    EXPECT_EQ(brain->ActiveVirtualCamera(), fail);
}

TEST_F(ThreeCameras, ASwitchBlendsOverTheBlendTimeThenSettles) {
    brain->blendTime = 1;
    Select(gameplay);
    world.Tick(0.02);
    ExpectNear(Seen(), gameplay->GetTransform().Position());  // the first camera cuts in

    Select(success);
    for (int i = 0; i < 25; ++i) world.Tick(0.02);  // half the blend
    EXPECT_TRUE(brain->IsBlending());
    // From (0, 10, -10) to (5, 3, -5) the middle is (2.5, 6.5, -7.5).
    glm::vec3 halfway = (gameplay->GetTransform().Position() + success->GetTransform().Position()) / 2.0f;
    ExpectNear(Seen(), halfway, 1e-3f);  // eased in and out: the middle is the middle
    // 51 ticks of 0.02 s make 1.02 s, one tick more than the blend needs, so rounding in the
    // summed time cannot leave it unfinished.
    for (int i = 0; i < 26; ++i) world.Tick(0.02);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(Seen(), success->GetTransform().Position());
}

TEST_F(ThreeCameras, TheLiveCamerasLensReachesTheRealCamera) {
    Select(success);
    success->lens.fieldOfView = 35;
    world.Tick(0.02);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 35);
}

TEST_F(ThreeCameras, NoiseAmplitudeShakesTheViewAndZeroHoldsItStill) {
    Select(gameplay);
    auto& noise = gameplay->GetGameObject().AddComponent<PerlinNoise>();
    noise.amplitudeGain = 0;
    const glm::vec3 rest = gameplay->GetTransform().Position();
    for (int i = 0; i < 20; ++i) {
        world.Tick(0.02);
        ExpectNear(Seen(), rest);
    }

    // The same noise time with twice the amplitude moves twice as far.
    noise.amplitudeGain = 1;
    world.Tick(0.02);
    glm::vec3 once = Seen() - rest;
    EXPECT_GT(glm::length(once), 1e-3f) << "the view shakes";
    PerlinNoise::Offset single = noise.Current();
    noise.amplitudeGain = 2;
    // No tick runs between the two readings, so both use the same noise time and differ only by
    // the gain.
    PerlinNoise::Offset twice = noise.Current();
    ExpectNear(twice.position, single.position * 2.0f, 1e-6f);
    ExpectNear(twice.rotation, single.rotation * 2.0f, 1e-5f);

    // The shake leaves the virtual camera's own placement alone.
    ExpectNear(gameplay->GetTransform().Position(), rest);
    noise.amplitudeGain = 0;
    world.Tick(0.02);
    // The noise time has moved on, yet the view is back at rest: the shake is added to the
    // placement afresh and does not build up.
    ExpectNear(Seen(), rest);
}

TEST(PerlinNoise, IsSmoothBoundedAndTheSameForTheSameSeed) {
    float previous = PerlinNoise::Noise(0, 7);
    EXPECT_FLOAT_EQ(previous, 0);
    float largest = 0;
    bool seedsDiffer = false;
    for (int i = 1; i <= 4000; ++i) {
        // Steps of 0.005 run up to 20. The jump limit of 0.05 a step allows a slope of at most 10
        // per unit.
        float x = static_cast<float>(i) * 0.005f;
        float n = PerlinNoise::Noise(x, 7);
        ASSERT_LE(std::abs(n), 1.0f);
        ASSERT_LT(std::abs(n - previous), 0.05f) << "a jump at " << x;
        EXPECT_EQ(n, PerlinNoise::Noise(x, 7));
        // Two seeds may agree at single points, so one difference anywhere in the run is enough.
        seedsDiffer = seedsDiffer || n != PerlinNoise::Noise(x, 8);
        largest = std::max(largest, std::abs(n));
        previous = n;
    }
    EXPECT_GT(largest, 0.3f) << "it does move";
    EXPECT_TRUE(seedsDiffer);
}

// --- the transposer -------------------------------------------------------------

namespace {

class Following : public ::testing::Test {
protected:
    Following() {
        car = &world.CreateGameObject("Car").GetTransform();
        auto& real = world.CreateGameObject("Main Camera");
        real.AddComponent<Camera>();
        real.AddComponent<CameraBrain>();
        vcam = &world.CreateGameObject("Gameplay").AddComponent<VirtualCamera>();
        vcam->follow = car;
        vcam->lookAt = car;
        // Five up and ten behind a car that faces +Z; with the car at the origin this is also the
        // expected camera position.
        vcam->transposer.followOffset = {0, 5, -10};
    }
    World world;
    Transform* car = nullptr;
    VirtualCamera* vcam = nullptr;
};

}  // namespace

TEST_F(Following, TheCameraKeepsItsOffsetAndLooksAtTheTarget) {
    world.Tick(0.02);
    ExpectNear(vcam->State().position, {0, 5, -10});
    glm::vec3 forward = vcam->State().rotation * glm::vec3(0, 0, 1);
    // The line from (0, 5, -10) to the car at the origin. A camera rolled upside down would pass
    // this check as well, which is why up is tested separately.
    ExpectNear(forward, glm::normalize(glm::vec3(0, -5, 10)));
    glm::vec3 up = vcam->State().rotation * glm::vec3(0, 1, 0);
    EXPECT_GT(up.y, 0) << "world up stays up";
}

TEST_F(Following, DampingClosesTheGapOverItsTimeAndZeroFollowsAtOnce) {
    vcam->transposer.xDamping = 1;
    vcam->transposer.yDamping = 0;
    vcam->transposer.zDamping = 3;
    // Puts the camera at its offset before the car moves, so the gaps measured below start from a
    // known place.
    world.Tick(0.02);
    car->SetPosition({10, 2, 10});

    world.Tick(0.1);
    glm::vec3 p = vcam->State().position;
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.x, 10) << "x lags";
    EXPECT_FLOAT_EQ(p.y, 7) << "no y damping";
    // The goal is (10, 7, 0), which leaves x and z the same gap of 10, so the distances covered
    // can be compared directly.
    EXPECT_LT(p.z - (-10), (p.x - 0)) << "the longer z damping lags more";

    for (int i = 0; i < 9; ++i) world.Tick(0.1);  // one second in all
    // One per cent of the gap of 10 is 0.1; the rest of the tolerance is for rounding.
    EXPECT_NEAR(vcam->State().position.x, 10, 0.1f + 1e-3f) << "99 % of the gap within the damping time";
    // Six seconds in all, because z with its damping of 3 needs longer than x to arrive.
    for (int i = 0; i < 50; ++i) world.Tick(0.1);
    ExpectNear(vcam->State().position, {10, 7, 0}, 1e-3f);
}

TEST_F(Following, LockedToTheTargetTheOffsetTurnsWithIt) {
    vcam->transposer.binding = TransposerBinding::LockToTarget;
    // Without damping the camera reaches its place in the single tick below, so only the turning
    // of the offset is tested.
    vcam->transposer.xDamping = vcam->transposer.yDamping = vcam->transposer.zDamping = 0;
    car->SetEulerAngles({0, 90, 0});  // facing +X: behind it is -X
    world.Tick(0.02);
    // A quarter turn about Y carries the offset (0, 5, -10) to (-10, 5, 0); the height is
    // unchanged.
    ExpectNear(vcam->State().position, {-10, 5, 0});
}
