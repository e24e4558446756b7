/*
 * Registers scenes as functions that fill a world, then loads one over another. The old scene's
 * objects must go before the new ones wake, except those marked to survive.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/Probe.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Probe;

TEST(Scenes, SingleLoadReplacesTheSceneAndKeepsSurvivors) {
    Journal j;
    World world;
    world.RegisterScene(0, "Boot", [&](World& w) {
        auto& keeper = w.CreateGameObject("Keeper");
        keeper.AddComponent<Probe>(&j).recordFrames = false;
        w.DontDestroyOnLoad(keeper);
        w.CreateGameObject("BootOnly").AddComponent<Probe>(&j).recordFrames = false;
    });
    world.RegisterScene(1, "Game",
                        [&](World& w) { w.CreateGameObject("Level").AddComponent<Probe>(&j).recordFrames = false; });
    // Builds the scene within the call, where LoadScene below waits for the end of the frame.
    world.LoadSceneNow(0);
    world.Tick(0.016);
    Ref<GameObject> keeper(world.FindGameObject("Keeper"));
    j.clear();

    world.LoadScene(1);
    EXPECT_EQ(world.ActiveSceneIndex(), 0);  // loads at the end of the frame
    world.Tick(0.016);
    EXPECT_EQ(world.ActiveSceneIndex(), 1);
    EXPECT_EQ(world.ActiveSceneName(), "Game");
    EXPECT_TRUE(keeper);
    EXPECT_EQ(world.FindGameObject("BootOnly"), nullptr);
    ASSERT_NE(world.FindGameObject("Level"), nullptr);
    // Keeper writes nothing, as it is neither torn down nor woken again. Level's Start is still
    // missing because it comes with the next Tick.
    EXPECT_EQ(j, (Journal{"BootOnly.OnDisable", "BootOnly.OnDestroy", "Level.Awake", "Level.OnEnable"}));
    world.Tick(0.016);
    EXPECT_EQ(j.back(), "Level.Start");
}

TEST(Scenes, LoadingAnUnknownIndexFails) {
    World world;
    // The index is checked at the call, so no Tick is needed to see the error.
    EXPECT_THROW(world.LoadScene(7), std::out_of_range);
}
