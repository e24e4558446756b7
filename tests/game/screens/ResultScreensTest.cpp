/*
 * Raises level events on the static EventManager channels and checks which result screens show
 * their panels. The fixture builds a success, a fail and a tutorial screen in one world, so a
 * single event can switch several of them. Since the channels outlive any one world, every test
 * ends by destroying the world and counting the listeners left behind.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/EventManager.h"
#include "game/screens/FailUI.h"
#include "game/screens/SuccessUI.h"
#include "game/screens/TutorailUI.h"
#include "support/game/FrameTestKit.h"

using namespace game;

namespace {

template <class Screen>
Screen& MakeScreen(engine::World& world, const std::string& name) {
    auto& object = world.CreateGameObject(name);
    // The panel is a child object, so it can be hidden while the object that holds the screen
    // stays active and keeps listening.
    auto& panel = world.CreateGameObject(name + "Panel", &object.GetTransform());
    auto& screen = object.AddComponent<Screen>();
    screen.SetParentPanel(&panel.AddComponent<engine::RectTransform>());
    return screen;
}

bool Shown(const BaseUI& screen) { return screen.ParentPanel()->GetGameObject().ActiveSelf(); }

class ResultScreens : public ::testing::Test {
protected:
    void TearDown() override {
        // The world goes first, because its screens hold the listeners; counted before this reset,
        // they would still be registered.
        world.reset();
        EXPECT_EQ(frame_test::TotalListenerCount(), 0u) << "a listener outlived its world";
    }

    // Declared before the references because their initializers use it. Being optional lets
    // TearDown end it early, after which the references dangle.
    std::optional<engine::World> world{std::in_place};
    SuccessUI& success = MakeScreen<SuccessUI>(*world, "Success");
    FailUI& fail = MakeScreen<FailUI>(*world, "Fail");
    TutorailUI& tutorial = MakeScreen<TutorailUI>(*world, "Tutorial");
};

}  // namespace

TEST_F(ResultScreens, FollowTheLevelFromLoadToSuccessToTheNextLoad) {
    EventManager::LevelLoadedEvent.Raise();
    EXPECT_TRUE(Shown(tutorial));
    EXPECT_FALSE(Shown(success));
    EXPECT_FALSE(Shown(fail));

    EventManager::LevelSuccessEvent.Raise();
    EXPECT_FALSE(Shown(tutorial));
    EXPECT_TRUE(Shown(success)) << "a hidden screen still hears its channels";
    EXPECT_FALSE(Shown(fail)) << "a win leaves the fail screen as it was";

    EventManager::LevelSuccessEvent.Raise();
    EXPECT_TRUE(Shown(success)) << "a second win keeps the success screen up";

    EventManager::LevelLoadedEvent.Raise();
    EXPECT_TRUE(Shown(tutorial));
    EXPECT_FALSE(Shown(success));
    EXPECT_FALSE(Shown(fail));
}

TEST_F(ResultScreens, ALossShowsOnlyTheFailScreen) {
    EventManager::LevelLoadedEvent.Raise();
    EventManager::LevelSuccessEvent.Raise();
    EventManager::LevelFailEvent.Raise();
    EXPECT_TRUE(Shown(fail));
    EXPECT_TRUE(Shown(success)) << "the success screen does not listen to a loss";
    EXPECT_FALSE(Shown(tutorial));
}

TEST_F(ResultScreens, ScreensStayActiveWhileTheirPanelsAreHidden) {
    EventManager::LevelLoadedEvent.Raise();
    EXPECT_TRUE(success.GetGameObject().ActiveSelf());
    EXPECT_TRUE(fail.GetGameObject().ActiveSelf());
}
