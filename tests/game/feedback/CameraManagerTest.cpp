/*
 * Checks that level events choose the live camera and that shake events drive the noise of the
 * gameplay camera for a span of real time. Events are raised on the shared EventManager,
 * CameraManager reacts to them, and the tests read back camera priorities, noise amplitude and the
 * shake timer. Level events take effect at once, while a shake with a duration needs world ticks
 * to end. The world is destroyed before the listener count is checked, so every case also proves
 * that the manager unsubscribes.
 */
#include "game/feedback/CameraManager.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/cameras/PerlinNoise.h"
#include "engine/cameras/VirtualCamera.h"
#include "game/frame/EventManager.h"
#include "support/game/ContentKit.h"
#include "support/game/FrameTestKit.h"

using namespace game;

namespace {

// A small rig with three cameras. Fail has no PerlinNoise, so the Noise helper below is meant for
// Gameplay and Success only.
const char* RigTemplate = R"({"$type": "Template", "root": {
  "name": "Rig",
  "components": [{"$type": "CameraManager", "_gameplayCam": "Rig/Gameplay",
    "_successCam": "Rig/Success", "_failCam": "Rig/Fail"}],
  "children": [
    {"name": "Gameplay", "components": [{"$type": "VirtualCamera"}, {"$type": "PerlinNoise"}]},
    {"name": "Success", "components": [{"$type": "VirtualCamera"}, {"$type": "PerlinNoise"}]},
    {"name": "Fail", "components": [{"$type": "VirtualCamera"}]},
    {"name": "Target"}
  ]}})";

class Cameras : public ::testing::Test {
protected:
    // The events outlive a single world, so a listener left behind would still be called in later
    // tests. The world has to go first, since destroying it is what removes the listeners.
    void TearDown() override {
        world.reset();
        EXPECT_EQ(frame_test::TotalListenerCount(), 0u) << "a listener outlived its world";
    }

    engine::VirtualCamera& Camera(const char* name) const {
        return *rig.GetTransform().Find(name)->GetGameObject().GetComponent<engine::VirtualCamera>();
    }
    engine::PerlinNoise& Noise(const char* name) const { return *Camera(name).Noise(); }
    // Which of the three has the live priority; every other one must have the idle one.
    std::string Live() const {
        // Live names are joined, so two live cameras give a text like GameplaySuccess and none
        // gives an empty one. Comparing with a single name therefore also proves that exactly one
        // is live.
        std::string live;
        for (const char* name : {"Gameplay", "Success", "Fail"}) {
            const int priority = Camera(name).priority;
            if (priority == CameraManager::LivePriority)
                live += name;
            else
                EXPECT_EQ(priority, CameraManager::IdlePriority) << name;
        }
        return live;
    }
    void Shake(float intensity, float time) { EventManager::ShakeCameraEvent.Raise(ShakeCameraData{intensity, time}); }

    // The order of these members matters: the world is filled from the content, and the two
    // references point into the world. They must not be used after TearDown has reset it.
    content_test::Content content{{{"Rig.json", RigTemplate}}};
    std::optional<engine::World> world{std::in_place};
    engine::GameObject& rig = content.Instantiate(*world, "Rig.json");
    CameraManager& cameras = *rig.GetComponent<CameraManager>();
};

}  // namespace

TEST_F(Cameras, TheLevelFlowPicksExactlyOneLiveCamera) {
    EventManager::LevelLoadedEvent.Raise();
    EXPECT_EQ(Live(), "Gameplay");
    EventManager::LevelSuccessEvent.Raise();
    EXPECT_EQ(Live(), "Success");
    // The engine's own choice must agree with the priorities, not just the numbers that were set.
    EXPECT_EQ(engine::VirtualCamera::Live(*world), &Camera("Success"));
    EventManager::LevelLoadedEvent.Raise();
    EXPECT_EQ(Live(), "Gameplay") << "the next level goes back to the gameplay camera";
    EventManager::LevelFailEvent.Raise();
    EXPECT_EQ(Live(), "Fail");
}

TEST_F(Cameras, InitAimsEveryCameraAtTheTargetAndGoesBackToGameplay) {
    // Moves away from the gameplay camera first, so that Init has something to change back.
    cameras.SelectFailCam();
    engine::Transform& target = *rig.GetTransform().Find("Target");
    cameras.Init(target);
    for (const char* name : {"Gameplay", "Success", "Fail"}) {
        EXPECT_EQ(Camera(name).follow.Get(), &target) << name;
        EXPECT_EQ(Camera(name).lookAt.Get(), &target) << name;
    }
    EXPECT_EQ(Live(), "Gameplay");
}

// Half a second of real time, whatever the game's speed.
class ShakeAtTimeScale : public Cameras, public ::testing::WithParamInterface<float> {};

TEST_P(ShakeAtTimeScale, EndsAfterHalfASecondOfRealTime) {
    world->GetTime().SetTimeScale(GetParam());
    // Runs before the shake is raised, so this frame takes nothing off its duration.
    world->Tick(0.125);
    Shake(2.5f, 0.5f);
    EXPECT_EQ(Noise("Gameplay").amplitudeGain, 2.5f);
    // Steps of 0.125 are exact in binary. Three of them leave 0.5 - 0.375 = 0.125 on the timer,
    // and the fourth brings it to exactly 0, so the end falls on a known frame.
    for (int frame = 0; frame < 3; ++frame) world->Tick(0.125);
    EXPECT_EQ(Noise("Gameplay").amplitudeGain, 2.5f) << "still shaking after 0.375 s";
    world->Tick(0.125);
    EXPECT_EQ(Noise("Gameplay").amplitudeGain, 0.0f) << "stopped at 0.5 s";
    EXPECT_LE(cameras.ShakeTimer(), 0.0f);
}

// At 0 the game is paused and scaled time stands still, so only a timer that counts unscaled time
// can finish.
INSTANTIATE_TEST_SUITE_P(SlowedAndSpedUp, ShakeAtTimeScale, ::testing::Values(0.5f, 2.0f, 0.0f));

TEST_F(Cameras, AShakeWithoutTimeKeepsItsAmplitudeUntilALaterShakeEnds) {
    Shake(1.5f, 0);
    for (int frame = 0; frame < 10; ++frame) world->Tick(0.125);
    EXPECT_EQ(Noise("Gameplay").amplitudeGain, 1.5f);
    Shake(3, 0.25f);
    world->Tick(0.125);
    world->Tick(0.125);
    EXPECT_EQ(Noise("Gameplay").amplitudeGain, 0.0f);
}

TEST_F(Cameras, ANewShakeReplacesTheRunningOne) {
    Shake(1, 0.25f);
    world->Tick(0.125);
    // The first shake would have ended one frame after this. The new duration replaces what was
    // left of it, so after two more frames 0.5 - 0.25 = 0.25 s remain.
    Shake(2, 0.5f);
    world->Tick(0.125);
    world->Tick(0.125);
    EXPECT_EQ(Noise("Gameplay").amplitudeGain, 2.0f) << "the first shake's end does not stop the second";
}

TEST_F(Cameras, OnlyTheGameplayCameraShakes) {
    EventManager::LevelSuccessEvent.Raise();
    // Puts the noise at a known 0, so that any change by the shake would be seen.
    Noise("Success").amplitudeGain = 0;
    Shake(2, 0.5f);
    EXPECT_EQ(Noise("Gameplay").amplitudeGain, 2.0f);
    EXPECT_EQ(Noise("Success").amplitudeGain, 0.0f);
    EXPECT_EQ(Live(), "Success") << "a shake does not change the live camera";
}

namespace {

// Raises a shake from its Update, as the game's behaviours do mid-frame.
struct Shaker : public engine::Behaviour {
    bool shake = false;
    void Update() override {
        if (shake) EventManager::ShakeCameraEvent.Raise(ShakeCameraData{2, 0.25f});
        shake = false;
    }
};

}  // namespace

// Between shakes the manager has nothing to count and rests; a shake raised earlier in the
// same frame's Update pass is counted down in that frame all the same.
TEST_F(Cameras, AShakeRaisedDuringTheFrameIsCountedInThatFrame) {
    auto& shaker = world->CreateGameObject("Shaker").AddComponent<Shaker>();
    cameras.SetEnabled(false);
    // Enabling it again moves the manager behind the shaker. In the old order its Update would
    // already have run when the shake is raised, and the countdown would begin a frame later.
    cameras.SetEnabled(true);  // now after the shaker in the Update order
    // Idle frames without a shake let the manager come to rest, so the raise below also has to
    // wake it.
    for (int frame = 0; frame < 4; ++frame) world->Tick(0.125);
    shaker.shake = true;
    world->Tick(0.125);
    // The shake lasts 0.25 s and the frame in which it was raised already took 0.125 off. The next
    // frame therefore ends it.
    EXPECT_FLOAT_EQ(cameras.ShakeTimer(), 0.125f) << "counted in the frame it was raised";
    EXPECT_EQ(Noise("Gameplay").amplitudeGain, 2.0f);
    world->Tick(0.125);
    EXPECT_EQ(Noise("Gameplay").amplitudeGain, 0.0f);
}
