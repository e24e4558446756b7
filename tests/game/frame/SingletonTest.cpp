/*
 * Checks how a component type keeps one instance per type: the first to be added registers itself,
 * later ones remove their own objects, and destroying the instance frees the place. The instance
 * is reached statically and not through a world, so it has to outlast scene loads but must not
 * outlast its world.
 */
#include "game/frame/Singleton.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace game;

namespace {

class Registry : public Singleton<Registry> {};
class OtherRegistry : public Singleton<OtherRegistry> {};

}  // namespace

TEST(Singleton, TheFirstInstanceRegistersAndLaterOnesDestroyTheirObjects) {
    engine::World world;
    EXPECT_EQ(Registry::Instance(), nullptr);
    auto& first = world.CreateGameObject("First").AddComponent<Registry>();
    EXPECT_EQ(Registry::Instance(), &first);
    EXPECT_EQ(OtherRegistry::Instance(), nullptr) << "one instance per type";

    world.CreateGameObject("Second").AddComponent<Registry>();
    EXPECT_EQ(Registry::Instance(), &first);
    // The surplus object is checked only after a frame; Instance() already stays with the first
    // one before that.
    world.Tick(0.016);
    EXPECT_EQ(world.FindGameObject("Second"), nullptr);
    EXPECT_EQ(Registry::Instance(), &first);
}

TEST(Singleton, TheInstanceSurvivesSceneLoads) {
    engine::World world;
    world.RegisterScene(0, "Boot", [](engine::World& w) { w.CreateGameObject("Registry").AddComponent<Registry>(); });
    world.RegisterScene(1, "Game", [](engine::World& w) { w.CreateGameObject("Level"); });
    world.LoadSceneNow(0);
    // Kept as a bare pointer just to compare identity after the scene change.
    Registry* registry = Registry::Instance();
    world.LoadSceneNow(1);
    EXPECT_EQ(Registry::Instance(), registry);
    EXPECT_NE(world.FindGameObject("Registry"), nullptr);
}

TEST(Singleton, ADestroyedInstanceLeavesRoomForANewOne) {
    engine::World world;
    auto& first = world.CreateGameObject("First").AddComponent<Registry>();
    world.DestroyImmediate(first.GetGameObject());
    EXPECT_EQ(Registry::Instance(), nullptr);
    auto& next = world.CreateGameObject("Next").AddComponent<Registry>();
    EXPECT_EQ(Registry::Instance(), &next);
}

TEST(Singleton, ALaterWorldOnTheSameThreadNeverSeesAnEarlierInstance) {
    {
        engine::World earlier;
        earlier.CreateGameObject("Registry").AddComponent<Registry>();
    }
    engine::World later;
    // Same slot, same generation as the earlier instance: a stale handle would resolve here.
    later.CreateGameObject("Registry").AddComponent<engine::Behaviour>();
    // Must be null although an object with a component occupies the old instance's slot.
    EXPECT_EQ(Registry::Instance(), nullptr);
}
