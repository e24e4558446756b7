#include "engine/effects/Rotator.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"

using namespace engine;

namespace {

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

class Spinner : public ::testing::Test {
protected:
    Rotator& Make(glm::vec3 rate, Space space, glm::vec3 tilt = {0, 0, 0}) {
        auto& object = world.CreateGameObject("Propeller");
        object.GetTransform().SetLocalEulerAngles(tilt);
        auto& rotator = object.AddComponent<Rotator>();
        rotator.rotationRate = rate;
        rotator.space = space;
        return rotator;
    }
    void Run(int frames, double dt = 0.02) {
        for (int i = 0; i < frames; ++i) world.Tick(dt);
    }
    World world;
};

}  // namespace

TEST_F(Spinner, TurnsItsObjectAtItsRateAboutItsOwnAxis) {
    // Tilted 90 degrees about Z, the propeller's own X axis points along world Y.
    Rotator& rotator = Make({90, 0, 0}, Space::Self, {0, 0, 90});
    glm::quat start = rotator.GetTransform().Rotation();
    Run(50);  // one second
    glm::quat turn = rotator.GetTransform().Rotation() * glm::inverse(start);
    EXPECT_NEAR(AngleBetween(start, rotator.GetTransform().Rotation()), 90, 1e-2f);
    glm::vec3 axis = glm::axis(turn);
    EXPECT_NEAR(std::abs(axis.y), 1, 1e-3f) << "about its own X axis, which is world Y here";
}

TEST_F(Spinner, AboutTheWorldAxesTheTiltDoesNotMatter) {
    Rotator& rotator = Make({0, 45, 0}, Space::World, {30, 0, 0});
    glm::vec3 forward = rotator.GetTransform().Forward();
    Run(100);  // two seconds: 90 degrees about world Y
    glm::vec3 expected = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * forward;
    glm::vec3 actual = rotator.GetTransform().Forward();
    EXPECT_NEAR(glm::distance(actual, expected), 0, 1e-3f);
}

TEST_F(Spinner, SwitchedOffOrWithTheGamePausedItStandsStill) {
    Rotator& rotator = Make({0, 0, 120}, Space::Self);
    rotator.SwitchOff();
    Run(10);
    EXPECT_NEAR(AngleBetween(rotator.GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 0, 1e-4f);
    rotator.SwitchOn();
    world.GetTime().SetTimeScale(0);
    Run(10);
    EXPECT_NEAR(AngleBetween(rotator.GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 0, 1e-4f);
    world.GetTime().SetTimeScale(1);
    Run(1, 0.25);
    EXPECT_NEAR(AngleBetween(rotator.GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 30, 1e-2f);
}

// Each frame's turn is made once for a steady rate and frame time; a new rate, a new
// frame time or a new axis space turns by exactly what they say from the next frame on.
TEST_F(Spinner, ANewRateFrameTimeOrSpaceTakesEffectAtOnce) {
    Rotator& rotator = Make({0, 10, 0}, Space::Self);
    Run(5, 0.1);  // 5 degrees
    rotator.rotationRate = {0, 40, 0};
    Run(5, 0.1);   // 20 more
    Run(1, 0.25);  // 10 more
    EXPECT_NEAR(rotator.GetTransform().LocalEulerAngles().y, 35, 1e-3f);

    // Tilted, its own Y is no longer the world's.
    rotator.GetTransform().SetLocalEulerAngles({0, 0, 90});
    rotator.space = Space::World;
    const glm::vec3 forward = rotator.GetTransform().Forward();
    Run(9, 0.25);  // 90 degrees about world Y
    const glm::vec3 expected = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * forward;
    EXPECT_NEAR(glm::distance(rotator.GetTransform().Forward(), expected), 0, 1e-3f);
}

TEST(ParticleEffect, ReplaysWhenItsObjectIsShownAgain) {
    World world;
    auto& effects = world.CreateGameObject("CarVisualEffects");
    auto& particles = effects.AddComponent<ParticleSystem>();
    particles.main.duration = 1;
    particles.main.loop = false;
    EXPECT_TRUE(particles.IsPlaying());
    for (int i = 0; i < 6; ++i) world.Tick(0.2);
    EXPECT_FALSE(particles.IsPlaying()) << "a one-shot effect ends after its duration";

    effects.SetActive(false);
    effects.SetActive(true);
    EXPECT_TRUE(particles.IsPlaying());
    EXPECT_FLOAT_EQ(particles.PlaybackTime(), 0);
}
