/*
 * Shows and hides screens through BaseUI and looks at two objects separately: the screen's own
 * object, which stays active, and its panel, which is what goes on and off. That split is why a
 * hidden screen keeps its event listeners and can bring itself up when its channel is raised. A
 * screen with no panel must throw an error naming the field and the object.
 */
#include "game/frame/BaseUI.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/frame/EventManager.h"
#include "support/game/FrameTestKit.h"

using namespace frame_test;
using namespace game;

TEST(BaseUI, ShowAndHideSwitchOnlyThePanel) {
    Journal journal;
    engine::World world;
    auto& screen = MakeScreen<GameScreen>(world, "Game", &journal);
    engine::GameObject& panel = screen.ParentPanel()->GetGameObject();
    // The second pass repeats the call on a panel already in that state, which must change
    // nothing.
    for (int twice = 0; twice < 2; ++twice) {
        screen.Hide();
        EXPECT_FALSE(panel.ActiveSelf());
        EXPECT_TRUE(screen.GetGameObject().ActiveSelf());
    }
    for (int twice = 0; twice < 2; ++twice) {
        screen.Show();
        EXPECT_TRUE(panel.ActiveSelf());
    }
}

TEST(BaseUI, AHiddenScreenStillHearsItsChannels) {
    Journal journal;
    engine::World world;
    auto& result = MakeScreen<ResultScreen>(world, "Result", &journal);
    EventManager::LevelLoadedEvent.Raise();
    EXPECT_FALSE(result.ParentPanel()->GetGameObject().ActiveSelf());
    EventManager::LevelSuccessEvent.Raise();
    EXPECT_TRUE(result.ParentPanel()->GetGameObject().ActiveSelf());
    EXPECT_EQ(journal, (Journal{"Result.LevelLoaded", "Result.LevelSuccess"}));
}

TEST(BaseUI, AScreenWithoutAPanelSaysSo) {
    Journal journal;
    engine::World world;
    auto& screen = world.CreateGameObject("Bare").AddComponent<GameScreen>(&journal);
    try {
        screen.Show();
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("_parentPanel"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Bare"), std::string::npos) << e.what();
    }
}
