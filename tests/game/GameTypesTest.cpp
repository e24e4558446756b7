/*
 * Checks that content, which knows a type, method or field only by its registered name, can reach
 * the game's components. The tests call RegisterGameTypes, then look names up in the global
 * registry, or go further and bind a callback or build a scene from JSON. That registry outlives a
 * single test within a process, so each test registers what it needs again, and repeated
 * registration must do no harm. PlainScreen and AuthoredController are local types that exercise
 * what a concrete screen or controller gets from its base.
 */
#include "game/GameTypes.h"

#include <gtest/gtest.h>

#include "engine/content/Scene.h"
#include "engine/core/CallbackList.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/frame/BaseUI.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/UIManager.h"
#include "support/ContentFixtures.h"

using namespace game;

TEST(GameTypes, ContentCanMakeTheFrameComponentsByName) {
    RegisterGameTypes();
    RegisterGameTypes();  // again: nothing changes
    const auto& registry = engine::TypeRegistry::Global();
    engine::World world;
    for (const char* name : {"ControllerHub", "UIManager", "GameSceneLoader"}) {
        const engine::TypeInfo* info = registry.Find(name);
        // Asserted, not expected: the next lines dereference info and call its factory.
        ASSERT_NE(info, nullptr) << name;
        ASSERT_TRUE(info->addComponent) << name;
        engine::Component& made = info->addComponent(world.CreateGameObject(name));
        // The factory hands back a plain Component reference, so TypeOf must find the concrete
        // type from the object itself. Comparing addresses shows that the name and the object lead
        // to one record, even after the second registration.
        EXPECT_EQ(registry.TypeOf(made), info) << name;
    }
    EXPECT_TRUE(registry.Find("BaseController")->IsA(*registry.Find("ListeningBehaviour")));
    EXPECT_TRUE(registry.Find("BaseUI")->IsA(*registry.Find("Behaviour")));
    // An empty addComponent is how the registry marks a type that can be named as a base but not
    // created.
    EXPECT_FALSE(registry.Find("BaseUI")->addComponent) << "an abstract base makes nothing";
}

namespace {
// Adds nothing, so the Hide and the panel field used below can only come from BaseUI.
class PlainScreen : public BaseUI {};
}  // namespace

TEST(GameTypes, AuthoredControlsCanShowAndHideAScreen) {
    RegisterGameTypes();
    engine::TypeBuilder<PlainScreen>("PlainScreen").Base<BaseUI>().Component();  // as each real screen registers
    engine::World world;
    auto& screen = world.CreateGameObject("Screen").AddComponent<PlainScreen>();
    auto& panel = world.CreateGameObject("Panel", &screen.GetTransform()).AddComponent<engine::RectTransform>();
    // No scene is loaded here, so the panel that Hide switches off is set by hand.
    screen.SetParentPanel(&panel);
    engine::CallbackList hide;
    hide.Add(screen, "Hide");  // found on the base, BaseUI
    hide.Invoke();
    // ActiveSelf reads the panel's own flag, so an inactive parent could not make this pass.
    EXPECT_FALSE(panel.GetGameObject().ActiveSelf());
}

namespace {
class AuthoredController : public BaseController {
public:
    // The scene test only constructs a TypeBuilder with a name and chains nothing to it, so the
    // base and the component factory have to come from this function.
    static void Describe(engine::TypeBuilder<AuthoredController>& type) { type.Base<BaseController>().Component(); }
};
}  // namespace

TEST(GameTypes, TheHubsAndManagersListsAndAScreensPanelAreAuthored) {
    RegisterGameTypes();
    engine::TypeBuilder<PlainScreen>("PlainScreen").Base<BaseUI>().Component();
    engine::TypeBuilder<AuthoredController>("AuthoredController");
    content_fixtures::FixtureContent content;
    // References are paths from the scene's root objects, and each resolves to the component the
    // field asks for. The hub names its children before they appear in the text, so the links can
    // only be settled once those objects exist.
    content.Write("scenes/Game.json", R"({"$type": "Scene", "objects": [
      {"name": "Controllers", "components": [
        {"$type": "ControllerHub", "_targetFrameRate": 30,
          "_controllersPriorityList": ["Controllers/Data", "Controllers/Game"]}],
       "children": [
        {"name": "Data", "components": [{"$type": "AuthoredController"}]},
        {"name": "Game", "components": [{"$type": "AuthoredController"}]}]},
      {"name": "Screens", "components": [{"$type": "UIManager", "_uiPriorityList": ["Screens/Hud"]},
        {"$type": "Canvas"}],
       "children": [
        {"name": "Hud", "components": [{"$type": "PlainScreen", "_parentPanel": "Screens/Hud/Panel"}], "children": [
          {"name": "Panel", "components": [{"$type": "RectTransform"}]}]}]}]})");
    // Load comes after Write, so that the database finds the scene file.
    engine::AssetDatabase database = content.Load();
    engine::World world;
    database.Get<engine::Scene>("scenes/Game.json")->Build(world);

    auto* hub = world.FindObjectOfType<ControllerHub>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->_targetFrameRate, 30);
    engine::Transform& controllers = hub->GetTransform();
    ASSERT_EQ(hub->ControllersPriorityList().size(), 2u);
    // The expected components are reached by walking the transforms, independently of the authored
    // paths. Checking index 0 for Data and 1 for Game also holds the list to its authored order.
    EXPECT_EQ(hub->ControllersPriorityList()[0].Get(),
              controllers.Find("Data")->GetGameObject().GetComponent<AuthoredController>());
    EXPECT_EQ(hub->ControllersPriorityList()[1].Get(),
              controllers.Find("Game")->GetGameObject().GetComponent<AuthoredController>());
    auto* screens = world.FindObjectOfType<UIManager>();
    ASSERT_EQ(screens->UIPriorityList().size(), 1u);
    auto* hud = world.FindObjectOfType<PlainScreen>();
    EXPECT_EQ(screens->UIPriorityList()[0].Get(), hud);
    hud->Hide();
    EXPECT_FALSE(hud->GetTransform().Find("Panel")->GetGameObject().ActiveSelf()) << "_parentPanel names the Panel";
}

TEST(GameTypes, ContentCanMakeTheLevelChargingAndHapticComponentsByName) {
    RegisterGameTypes();
    const auto& registry = engine::TypeRegistry::Global();
    engine::World world;
    for (const char* name :
         {"LevelController", "LevelFacade", "EntityController", "Charger", "Car", "CarStartPoint", "HapticManager"}) {
        // Only the presence of a factory is checked for these; no component is created.
        const engine::TypeInfo* info = registry.Find(name);
        ASSERT_NE(info, nullptr) << name;
        ASSERT_TRUE(info->addComponent) << name;
    }
    EXPECT_TRUE(registry.Find("LevelController")->IsA(*registry.Find("BaseLevelController")));
    // Together with the line above, this makes LevelController a BaseController through two links.
    EXPECT_TRUE(registry.Find("BaseLevelController")->IsA(*registry.Find("BaseController")));
    EXPECT_FALSE(registry.Find("BaseLevelController")->addComponent) << "abstract";
    for (const char* name :
         {"LevelSettings", "WindmillSettings", "ChargerSettings", "IncomeSettings", "CarSettings", "LightingSettings"})
        EXPECT_NE(registry.Find(name), nullptr) << name;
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
    // Authored callbacks name methods by string, as "Hide" is above, so renaming one without its
    // registration shows up here and not at compile time.
    for (const char* method : {"PurchaseWindmill", "PurchaseIncome", "LevelSuccess", "Show"})
        EXPECT_NE(registry.Find("IngameUI")->FindMethod(method), nullptr) << method;
    for (const char* method : {"OnClickDown", "OnClickUp"})
        EXPECT_NE(registry.Find("BuyButton")->FindMethod(method), nullptr) << method;
}
