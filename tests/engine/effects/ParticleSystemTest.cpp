/*
 * Runs particle systems by ticking a World in steps of a sixtieth of a second, or by calling
 * Simulate directly, and reads back their particles, playback state, colours and sizes. The tests
 * start from OneShot, which returns a non-looping system that is already playing, and then change
 * its settings. A burst is emitted inside Play, so a changed burst count shows only after another
 * Play or at the next cycle of a loop.
 */
#include "engine/effects/ParticleSystem.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

constexpr double Step = 1.0 / 60;

ParticleSystem& OneShot(World& world, int burst, float rate = 0) {
    auto& system = world.CreateGameObject("Fx").AddComponent<ParticleSystem>();
    system.main.loop = false;
    system.main.duration = 1;
    system.main.startLifetime = 0.5f;
    system.main.startSpeed = 2;
    system.burstCount = burst;
    system.emissionRate = rate;
    // The settings above must be in place before Play, because it emits the burst at once: the
    // first test counts 24 particles before any tick. Clear drops whatever the system may have
    // emitted under its defaults when it was added.
    system.Clear();
    system.Play();
    return system;
}

}  // namespace

TEST(ParticleSystem, ABurstComesAtOnceAndEveryParticleIsGoneAfterItsLifetime) {
    World world;
    auto& system = OneShot(world, 24);
    EXPECT_EQ(system.Particles().size(), 24u);
    for (int i = 0; i < 20; ++i) world.Tick(Step);  // a third of a second
    EXPECT_EQ(system.Particles().size(), 24u);
    // That makes 32 frames, about 0.533 s, against a lifetime of 0.5 s or 30 frames. The two spare
    // frames keep rounding from deciding the result.
    for (int i = 0; i < 12; ++i) world.Tick(Step);
    EXPECT_TRUE(system.Particles().empty()) << "half a second of life each";
}

TEST(ParticleSystem, TheRateEmitsItsShareOfEachFrameAndStopsAtTheDuration) {
    World world;
    auto& system = OneShot(world, 0, 30);
    // Longer than the 1.5 s this test runs, so no particle expires and the count equals the number
    // emitted.
    system.main.startLifetime = 5;
    for (int i = 0; i < 30; ++i) world.Tick(Step);
    // A rate of 30 gives half a particle per frame, so 30 frames make 15. The tolerance of one
    // allows for rounding at the last whole particle.
    EXPECT_NEAR(static_cast<int>(system.Particles().size()), 15, 1) << "30 a second for half a second";
    for (int i = 0; i < 60; ++i) world.Tick(Step);
    EXPECT_NEAR(static_cast<int>(system.Particles().size()), 30, 1) << "none after its one-second duration";
    EXPECT_FALSE(system.IsPlaying());
}

TEST(ParticleSystem, ALoopingEffectBurstsAgainEveryCycleUpToItsCap) {
    World world;
    auto& system = OneShot(world, 10);
    // The first burst of 10 already came out in OneShot's Play. After 16 frames, about 0.267 s,
    // one cycle boundary has passed, which makes 20.
    system.main.loop = true;
    system.main.duration = 0.25f;
    system.main.startLifetime = 10;
    system.main.maxParticles = 35;
    for (int i = 0; i < 16; ++i) world.Tick(Step);  // a little over 0.25 s: one more cycle
    EXPECT_EQ(system.Particles().size(), 20u);
    for (int i = 0; i < 60; ++i) world.Tick(Step);
    // After 76 frames, about 1.267 s, bursts have fallen due at 0.25, 0.5, 0.75, 1 and 1.25 s,
    // more than the cap has room for. As 35 is no multiple of 10, a burst that meets the cap must
    // be cut short, not skipped whole.
    EXPECT_EQ(system.Particles().size(), 35u) << "never past maxParticles";
}

TEST(ParticleSystem, ParticlesStartAtTheObjectAndMoveOutOfTheirShape) {
    World world;
    auto& system = OneShot(world, 0);
    system.GetTransform().SetPosition({3, 1, -2});
    system.main.startSpeed = 4;
    struct Case {
        ParticleShape shape;
        bool (*direction)(glm::vec3);
    };
    // The speed is checked apart, so these look at direction only. The cone's 0.85 is a little
    // looser than the cosine of 25 degrees, about 0.906, and the box's 0.999 allows under 3
    // degrees from straight up.
    const Case cases[] = {
        {ParticleShape::Hemisphere, [](glm::vec3 v) { return v.y >= -1e-4f; }},
        {ParticleShape::Circle, [](glm::vec3 v) { return std::abs(v.y) < 1e-4f; }},
        {ParticleShape::Cone, [](glm::vec3 v) { return v.y > 0.85f * glm::length(v); }},  // within 25 degrees
        {ParticleShape::Box, [](glm::vec3 v) { return v.y > 0.999f * glm::length(v); }},
    };
    for (const Case& c : cases) {
        // Empties what the previous shape left, so that the 50 counted below all belong to this
        // case.
        system.Clear();
        system.shape.shape = c.shape;
        system.burstCount = 50;
        system.Play();
        // Asserted, because the loop below would pass without checking anything if the list were
        // empty.
        ASSERT_EQ(system.Particles().size(), 50u);
        for (const auto& p : system.Particles()) {
            EXPECT_NEAR(glm::length(p.velocity), 4.0f, 1e-3f);
            EXPECT_TRUE(c.direction(p.velocity)) << "shape " << static_cast<int>(c.shape);
            // No tick has run since Play, so these are the starting positions. One unit leaves
            // room for the extent of the shape itself.
            EXPECT_LT(glm::length(p.position - glm::vec3(3, 1, -2)), 1.0f);
        }
    }
}

TEST(ParticleSystem, GravityAndDragBendAndSlowTheFlight) {
    World world;
    auto& system = OneShot(world, 0);
    system.shape.shape = ParticleShape::Circle;
    system.main.gravity = 10;
    system.main.drag = 1;
    system.burstCount = 1;
    system.Clear();
    system.Play();
    glm::vec3 start = system.Particles().front().velocity;
    // One step of 0.1 s can be worked out by hand. The circle emits level, so y starts at 0;
    // gravity makes it -10 * 0.1 = -1, and drag then scales by 1 - 1 * 0.1 = 0.9, giving -0.9.
    // Drag applied before gravity would leave -1. The level speed goes from 2 to 1.8.
    system.Simulate(0.1f);
    glm::vec3 later = system.Particles().front().velocity;
    EXPECT_NEAR(later.y, -1.0f * 0.9f, 1e-4f) << "gravity pulls down, drag takes a tenth";
    EXPECT_NEAR(glm::length(glm::vec2(later.x, later.z)), glm::length(glm::vec2(start.x, start.z)) * 0.9f, 1e-4f);
}

TEST(ParticleSystem, ColourAndSizeFollowTheirKeysOverALife) {
    World world;
    auto& system = OneShot(world, 0);
    system.main.startColor = {1, 0.5f, 0.2f, 1};
    system.main.startSize = 2;
    system.burstCount = 1;
    system.Play();
    // Set after the particle was emitted, so ColorOf and SizeOf must read these lists when they
    // are called. The keys are spread evenly over a life: at 0.75 the colour is midway between its
    // second and third key, alpha 0.5, and the size is 2 * 0.25 = 0.5.
    system.colorOverLifetime = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 0}};
    system.sizeOverLifetime = {1, 0};
    // A copy, so its age and lifetime can be set by hand without touching the running system.
    ParticleSystem::Particle p = system.Particles().front();
    p.lifetime = 1;
    struct Case {
        float age, alpha, size;
    };
    for (Case c : {Case{0, 1, 2}, Case{0.5f, 1, 1}, Case{0.75f, 0.5f, 0.5f}, Case{1, 0, 0}}) {
        p.age = c.age;
        EXPECT_NEAR(system.ColorOf(p).w, c.alpha, 1e-5f) << "at " << c.age;
        EXPECT_NEAR(system.ColorOf(p).y, 0.5f, 1e-5f) << "the start colour is kept, multiplied";
        EXPECT_NEAR(system.SizeOf(p), c.size, 1e-5f) << "at " << c.age;
    }
}

TEST(ParticleSystem, RandomColoursAreDrawnFromTheListOnly) {
    World world;
    auto& system = OneShot(world, 0);
    system.randomColors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    system.burstCount = 60;
    system.Clear();
    system.Play();
    int red = 0, blue = 0;
    for (const auto& p : system.Particles()) {
        if (p.color == glm::vec4(1, 0, 0, 1)) ++red;
        if (p.color == glm::vec4(0, 0, 1, 1)) ++blue;
    }
    // The colours are compared exactly, so a single blended or foreign one would make the sum fall
    // short of 60.
    EXPECT_EQ(red + blue, 60);
    // An even draw gives about 30 of each; the loose bound only shows that both entries are used.
    EXPECT_GT(red, 10);
    EXPECT_GT(blue, 10);
}

TEST(ParticleSystem, EffectsLeaveTheSharedRandomSequenceAlone) {
    World quiet, busy;
    // Only this world emits, 200 at once and then 500 a second. If emission drew from the world's
    // own Random, the two generators would stand at different points and the draws below would
    // almost surely differ.
    OneShot(busy, 200, 500);
    for (int i = 0; i < 10; ++i) {
        quiet.Tick(Step);
        busy.Tick(Step);
    }
    EXPECT_EQ(quiet.GetRandom().Range(0, 1000000), busy.GetRandom().Range(0, 1000000))
        << "the game's draws stay the same with or without effects";
}

TEST(ParticleSystem, SwitchingTheObjectOffClearsItAndOnReplaysIt) {
    World world;
    auto& system = OneShot(world, 12);
    // OneShot has already started the system, so this matters only when the object is switched on
    // again below.
    system.main.playOnAwake = true;
    world.Tick(Step);
    system.GetGameObject().SetActive(false);
    EXPECT_TRUE(system.Particles().empty());
    EXPECT_FALSE(system.IsPlaying());
    system.GetGameObject().SetActive(true);
    EXPECT_TRUE(system.IsPlaying());
    // No tick lies between switching on and this count, so the replay and its burst happen inside
    // SetActive.
    EXPECT_EQ(system.Particles().size(), 12u);
}

namespace {

// Plays an effect from its Update when asked, as the game's behaviours do.
struct EffectTrigger : public Behaviour {
    // Must be set before play is, since Update uses it without a check.
    ParticleSystem* effect = nullptr;
    // A single request: Update resets it after playing, so later frames do not restart the effect.
    bool play = false;
    void Update() override {
        if (play) effect->Play();
        play = false;
    }
};

}  // namespace

// A spent effect is passed over until it plays again; played from a behaviour whose Update
// comes first, it moves in that same frame, exactly as one that never rested.
TEST(ParticleSystem, ASpentEffectRestsAndMovesInTheFrameItIsPlayedAgain) {
    World world;
    auto& trigger = world.CreateGameObject("Trigger").AddComponent<EffectTrigger>();
    auto& system = OneShot(world, 4);
    trigger.effect = &system;
    for (int i = 0; i < 120; ++i) world.Tick(Step);  // played out: a second, then half a second of life
    ASSERT_FALSE(system.IsPlaying());
    ASSERT_TRUE(system.Particles().empty());
    // One more frame with nothing left to simulate, so the effect is certainly at rest before it
    // is played again.
    world.Tick(Step);

    trigger.play = true;
    world.Tick(Step);
    EXPECT_TRUE(system.IsPlaying());
    // A playback time of 0 here would mean the effect had waited for the next frame; two steps
    // would mean it was simulated twice.
    EXPECT_FLOAT_EQ(system.PlaybackTime(), static_cast<float>(Step)) << "simulated in the frame it was played";
    ASSERT_EQ(system.Particles().size(), 4u);
    for (const auto& particle : system.Particles()) EXPECT_FLOAT_EQ(particle.age, static_cast<float>(Step));
}
