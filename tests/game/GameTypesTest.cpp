#include "game/GameTypes.h"

#include <gtest/gtest.h>

#include "engine/core/CallbackList.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/frame/BaseUI.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/UIManager.h"

TEST(GameTypes, ContentCanMakeTheFrameComponentsByName) {
    RegisterGameTypes();
    RegisterGameTypes();  // again: nothing changes
    const auto& registry = engine::TypeRegistry::Global();
    engine::World world;
    for (const char* name : {"ControllerHub", "UIManager", "GameSceneLoader"}) {
        const engine::TypeInfo* info = registry.Find(name);
        ASSERT_NE(info, nullptr) << name;
        ASSERT_TRUE(info->addComponent) << name;
        engine::Component& made = info->addComponent(world.CreateGameObject(name));
        EXPECT_EQ(registry.TypeOf(made), info) << name;
    }
    EXPECT_TRUE(registry.Find("BaseController")->IsA(*registry.Find("ListeningBehaviour")));
    EXPECT_TRUE(registry.Find("BaseUI")->IsA(*registry.Find("Behaviour")));
    EXPECT_FALSE(registry.Find("BaseUI")->addComponent) << "an abstract base makes nothing";
}

namespace {
class PlainScreen : public BaseUI {};
}  // namespace

TEST(GameTypes, AuthoredControlsCanShowAndHideAScreen) {
    RegisterGameTypes();
    engine::TypeBuilder<PlainScreen>("PlainScreen").Base<BaseUI>();  // as each real screen registers
    engine::World world;
    auto& screen = world.CreateGameObject("Screen").AddComponent<PlainScreen>();
    auto& panel = world.CreateGameObject("Panel", &screen.GetTransform()).AddComponent<engine::RectTransform>();
    screen.SetParentPanel(&panel);
    engine::CallbackList hide;
    hide.Add(screen, "Hide");  // found on the base, BaseUI
    hide.Invoke();
    EXPECT_FALSE(panel.GetGameObject().ActiveSelf());
}

TEST(GameTypes, ContentCanMakeTheScreensAndFeedbackComponentsByName) {
    RegisterGameTypes();
    const auto& registry = engine::TypeRegistry::Global();
    for (const char* name : {"IngameUI", "BuyButton", "SuccessUI", "FailUI", "TutorailUI", "AtmosphereController",
                             "BillboardFacingY", "CameraManager", "AnalyticsController", "DebugController"}) {
        const engine::TypeInfo* info = registry.Find(name);
        ASSERT_NE(info, nullptr) << name;
        ASSERT_TRUE(info->addComponent) << name;
    }
    EXPECT_TRUE(registry.Find("IngameUI")->IsA(*registry.Find("BaseUI")));
    EXPECT_TRUE(registry.Find("CameraManager")->IsA(*registry.Find("BaseController")));
    EXPECT_TRUE(registry.Find("AnalyticsController")->IsA(*registry.Find("BaseController")));
    for (const char* method : {"PurchaseWindmill", "PurchaseIncome", "LevelSuccess", "Show"})
        EXPECT_NE(registry.Find("IngameUI")->FindMethod(method), nullptr) << method;
    for (const char* method : {"OnClickDown", "OnClickUp"})
        EXPECT_NE(registry.Find("BuyButton")->FindMethod(method), nullptr) << method;
}
