/*
 * Runs the whole start-up: the boot scene's loader initialises the publisher SDK, the SDK's ready
 * report switches to the game scene, and that scene's first frame populates the screens and starts
 * the controllers. The assertions between ticks show which frame does what, and a shared journal
 * records the order. The second case removes the loader before the report arrives and expects a
 * warning instead of a scene change.
 */
#include "game/frame/GameSceneLoader.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sdk/PublisherSdk.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/UIManager.h"
#include "support/game/FrameTestKit.h"

using namespace frame_test;
using namespace game;

namespace {

// The two scenes of the game, built in code: the boot scene with its loader, and a
// game scene with the hub, three controllers, the screen registry and two screens.
void RegisterScenes(engine::World& world, Journal& journal) {
    world.RegisterScene(0, "Boot",
                        [](engine::World& w) { w.CreateGameObject("Loader").AddComponent<GameSceneLoader>(); });
    // The journal is captured by reference and used only when the scene is loaded, so it must
    // outlive the world.
    world.RegisterScene(1, "Game", [&journal](engine::World& w) {
        engine::World::CreationBatch batch(w);
        auto& hub = w.CreateGameObject("Hub").AddComponent<ControllerHub>();
        w.CreateGameObject("Recorder").AddComponent<StartUpRecorder>(&journal);
        auto& first = w.CreateGameObject("First").AddComponent<FirstController>(&journal);
        auto& second = w.CreateGameObject("Second").AddComponent<SecondController>(&journal);
        auto& third = w.CreateGameObject("Third").AddComponent<ThirdController>(&journal);
        // Differs from the creation order First, Second, Third, which makes it visible in the
        // journal whether Init follows this list.
        hub.SetControllersPriorityList({&second, &third, &first});
        auto& game = MakeScreen<GameScreen>(w, "GameScreen", &journal);
        auto& result = MakeScreen<ResultScreen>(w, "ResultScreen", &journal);
        w.CreateGameObject("UI").AddComponent<UIManager>().SetUIPriorityList({&game, &result});
    });
}

}  // namespace

TEST(StartUp, FromTheBootSceneThroughTheSdkToAnInitialisedGameScene) {
    Journal journal;
    {
        // The block ends this world before the final checks on leftover listeners and the hub.
        engine::World world;
        RegisterScenes(world, journal);
        world.LoadSceneNow(0);
        auto& sdk = world.Get<engine::PublisherSdk>();
        EXPECT_EQ(sdk.InitializeCalls(), 1);
        EXPECT_FALSE(sdk.IsReady());

        world.Tick(0.016);  // the SDK reports ready; the game scene replaces the boot scene at the frame's end
        EXPECT_TRUE(sdk.IsReady());
        EXPECT_EQ(world.ActiveSceneIndex(), 1);
        EXPECT_EQ(world.FindGameObject("Loader"), nullptr);
        EXPECT_EQ(journal, Journal{}) << "nothing starts before the game scene's first frame";

        world.Tick(0.016);  // the game scene's first frame
        // Screens are announced before controllers although the UI object is created last in the
        // scene.
        EXPECT_EQ(journal, (Journal{"UIsPopulatedEvent", "ControllersPopulatedEvent", "First.ControllersPopulated",
                                    "Second.ControllersPopulated", "Third.ControllersPopulated", "Second.Init",
                                    "Third.Init", "First.Init", "ControllersInitializedEvent"}));
        EXPECT_EQ(world.GetTime().TargetFrameRate(), 60);
        EXPECT_EQ(ControllerHub::Instance()->GetGameObject().SceneIndex(), -1) << "the hub survives scene loads";
        EXPECT_EQ(UIManager::Instance()->GetGameObject().SceneIndex(), -1) << "the screen registry too";
        EXPECT_EQ(&ControllerHub::Get<ThirdController>().GetGameObject(), world.FindGameObject("Third"));
        EXPECT_EQ(&UIManager::Get<ResultScreen>().GetGameObject(), world.FindGameObject("ResultScreen"));

        journal.clear();
        for (int frame = 0; frame < 5; ++frame) world.Tick(0.016);
        EXPECT_EQ(journal, Journal{}) << "start-up happens once";
    }
    EXPECT_EQ(TotalListenerCount(), 0u);
    EXPECT_EQ(ControllerHub::Instance(), nullptr);
}

TEST(StartUp, AReadyReportAfterTheLoaderIsGoneLoadsNothingAndSaysSo) {
    engine::World world;
    Journal journal;
    RegisterScenes(world, journal);
    world.LoadSceneNow(0);
    // The loader has already asked the SDK to initialise, so the report still comes, but to an
    // object that no longer exists.
    world.DestroyImmediate(*world.FindGameObject("Loader"));
    engine::LogCapture log;
    world.Tick(0.016);
    // A scene change would show after the first frame; the second one also shows that the warning
    // is not repeated.
    world.Tick(0.016);
    EXPECT_EQ(world.ActiveSceneIndex(), 0);
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
}
