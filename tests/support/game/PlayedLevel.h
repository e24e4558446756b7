// A level being played, for the HUD and the scene dressing: the controllers, a level of
// two charging stations (capacities 10 and 20) and two windmill points (windmills cost
// 10, then half as much again each), the HUD with its
// three buy buttons, the success screen, the tutorial overlay and an atmosphere animator, authored as content and
// started by the controller hub on the first frame. Level 1 and level 2 share their settings.
#pragma once
#include <fmt/format.h>

#include <map>
#include <optional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/charging/Charger.h"
#include "game/feedback/HapticManager.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/UIManager.h"
#include "game/levels/LevelController.h"
#include "game/persistence/DataManager.h"
#include "game/screens/AtmosphereController.h"
#include "game/screens/BuyButton.h"
#include "game/screens/IngameUI.h"
#include "game/screens/SuccessUI.h"
#include "game/screens/TutorailUI.h"
#include "game/windmills/EntityController.h"
#include "support/TempFolder.h"
#include "support/game/ContentKit.h"
#include "support/game/LevelFiles.h"

namespace screens_test {

// With the default 40 a test can buy two windmills, for 10 and 15, and is left with 15, too little
// for the income upgrade at 30. Buying income first leaves 10, exactly the price of the first
// windmill. Changing the default shifts these sums.
struct LevelNumbers {
    int initialCurrency = 40;
    int targetCurrency = 100;
    // Widened to double when the settings are written: 2 or 0.5 stay as they are, while 0.1 would
    // appear in the file with a tail of extra digits.
    float buyTutorialShowDelay = 2;
};

// Gives one HUD button as a JSON object. Doubled braces are literal ones for fmt, {0} is the name
// and {1} the full path, so for "Windmill" the cost label is referred to as
// "Game/HUD/Panel/Windmill/Cost". The path repeats where LevelContent nests the button; moving the
// panel there means changing it here as well. "Max" and "Tutorial" start inactive, so a test that
// finds them active knows the game switched them on.
inline std::string ButtonJson(const std::string& name) {
    const std::string path = "Game/HUD/Panel/" + name;
    return fmt::format(R"({{"name": "{0}",
      "components": [
        {{"$type": "Button"}}, {{"$type": "Animator"}},
        {{"$type": "BuyButton", "_buyButton": "{1}", "_costText": "{1}/Cost", "_name": "{1}/Name", "_max": "{1}/Max",
          "_animator": "{1}", "_tutorial": "{1}/Tutorial"}}],
      "children": [
        {{"name": "Cost", "components": [{{"$type": "TextLabel"}}]}},
        {{"name": "Name"}}, {{"name": "Max", "active": false}}, {{"name": "Tutorial", "active": false}}]}})",
                       name, path);
}

// Maps each content path to its text. The generated stations and buttons are complete JSON objects
// without a trailing comma, which is why the commas between them are added by hand.
inline std::map<std::string, std::string> LevelContent(const LevelNumbers& numbers) {
    const std::string level = game_testing::LevelSettingsFile{.InitialCurrency = numbers.initialCurrency,
                                                              .TargetCurrency = numbers.targetCurrency,
                                                              .BuyTutorialShowDelay = numbers.buyTutorialShowDelay}
                                  .Text();
    // The level text names its template and settings by the default paths of LevelSettingsFile, so
    // keys such as "settings/Light.json" must stay equal to those defaults. The charger ids 0 and
    // 1 go with the capacities 10 and 20, in that order.
    return {
        {"levels/Level1.json", level},
        {"levels/Level2.json", level},
        {"settings/Windmill.json",
         R"({"$type": "WindmillSettings", "WindmillTemplate": "templates/Windmill.json",
           "MaxLevel": 1, "InitialPurchaseCost": 10, "PurchaseCostMultiplier": [1.5, 1.5],
            "InitialProductionSpeed": 1})"},
        {"settings/Chargers.json", R"({"$type": "ChargerSettings", "ChargerCapacities": [10, 20]})"},
        {"settings/Income.json",
         R"({"$type": "IncomeSettings", "InitialPurchaseCost": 30, "PurchaseCostMultiplier": [2, 2],
            "InitialChargeIncome": 25, "IncomeMultiplier": 1.5})"},
        {"settings/Cars.json", R"({"$type": "CarSettings"})"},
        {"settings/Light.json", R"({"$type": "LightingSettings"})"},
        {"templates/Level.json", R"({"$type": "Template", "root": {"name": "Level",
            "components": [{"$type": "LevelFacade", "Chargers": ["Level/Charger1", "Level/Charger2"],
                            "WindmillPoints": ["Level/Point1", "Level/Point2"]}],
            "children": [
              {"name": "Point1", "tag": "WindmillPoint", "components": [{"$type": "BoxCollider"},
                {"$type": "WindmillPoint", "Id": 0, "Collider": "Level/Point1"}]},
              {"name": "Point2", "tag": "WindmillPoint", "components": [{"$type": "BoxCollider"},
                {"$type": "WindmillPoint", "Id": 1, "Collider": "Level/Point2"}]},
              )" + game_testing::Station("Charger1", 0) +
                                     "," + game_testing::Station("Charger2", 1) + R"(]}})"},
        {"templates/Windmill.json", R"({"$type": "Template", "root": {"name": "Windmill",
            "components": [{"$type": "Windmill", "_windmillLevelObjects": ["Windmill/L1"]}],
            "children": [{"name": "L1"}]}})"},
        {"templates/Game.json", R"({"$type": "Template", "root": {"name": "Game", "children": [
            {"name": "Controllers", "components": [
              {"$type": "LevelController", "_allLevels": ["levels/Level1.json", "levels/Level2.json"],
               "_randomRepeatLevels": ["levels/Level1.json"], "_levelParent": "Game/LevelParent:Transform",
               "_entityController": "Game/Controllers"},
              {"$type": "EntityController"},
              {"$type": "HapticManager"}]},
            {"name": "LevelParent"},
            {"name": "Atmosphere", "components": [
              {"$type": "Animator"},
              {"$type": "AtmosphereController", "_atmosphereAnimator": "Game/Atmosphere",
                "_levelController": "Game/Controllers"}]},
            {"name": "Success", "components": [{"$type": "SuccessUI", "_parentPanel": "Game/Success/Panel"}],
             "children": [{"name": "Panel", "components": [{"$type": "RectTransform"}]}]},
            {"name": "Tutorial", "components": [{"$type": "TutorailUI", "_parentPanel": "Game/Tutorial/Panel"}],
             "children": [{"name": "Panel", "components": [{"$type": "RectTransform"}]}]},
            {"name": "HUD", "components": [
              {"$type": "IngameUI", "_parentPanel": "Game/HUD/Panel", "_levelText": "Game/HUD/Panel/Level",
               "_currencyAmount": "Game/HUD/Panel/Currency",
               "_windmillBuyButton": "Game/HUD/Panel/Windmill", "_incomeBuyButton": "Game/HUD/Panel/Income",
               "_stageBuyButton": "Game/HUD/Panel/Stage"}],
             "children": [{"name": "Panel", "components": [{"$type": "RectTransform"}], "children": [
               {"name": "Level", "components": [{"$type": "TextLabel"}]},
               {"name": "Currency", "components": [{"$type": "TextLabel"}]},
               )" + ButtonJson("Windmill") +
                                    "," + ButtonJson("Income") + "," + ButtonJson("Stage") + R"(]}]}]}})"},
    };
}

// One run of the game on a fresh data folder; the first frame starts the level.
class PlayedLevel {
public:
    // Everything before the closing Tick only builds and connects objects; the game starts in that
    // frame, so handlers, the haptics backend and the priority lists have to be in place by then.
    explicit PlayedLevel(const LevelNumbers& numbers = {}) : content(LevelContent(numbers)) {
        engine::GameObject& game = content.Instantiate(*world, "templates/Game.json");
        engine::GameObject& controllers = Find(game, "Controllers");
        // The template has no data manager, so it is added here and later handed to the hub
        // together with the template's own controllers.
        auto& data = controllers.AddComponent<game::DataManager>();
        levels = controllers.GetComponent<game::LevelController>();
        entities = controllers.GetComponent<game::EntityController>();
        atmosphere = Find(game, "Atmosphere").GetComponent<game::AtmosphereController>();
        hud = Find(game, "HUD").GetComponent<game::IngameUI>();
        success = Find(game, "Success").GetComponent<game::SuccessUI>();
        tutorial = Find(game, "Tutorial").GetComponent<game::TutorailUI>();
        for (const char* name : {"Windmill", "Income", "Stage"}) {
            // This path starts below the root object, unlike the references inside the template,
            // which begin with "Game/".
            engine::GameObject& object = Find(game, std::string("HUD/Panel/") + name);
            buttons[name] = object.GetComponent<game::BuyButton>();
            // Handlers are bound to a component and a method name given as text, so renaming the
            // method means changing the string too; the compiler will not notice.
            object.GetComponent<engine::Button>()->onPress.Add(*buttons[name], "OnClickDown");
            object.GetComponent<engine::Button>()->onRelease.Add(*buttons[name], "OnClickUp");
        }
        // These three lines look the buttons up through Press and so must follow the loop that
        // fills `buttons`. The purchases go to the HUD, while press and release went to the
        // button's own component.
        Press("Windmill").onClick.Add(*hud, "PurchaseWindmill");
        Press("Income").onClick.Add(*hud, "PurchaseIncome");
        Press("Stage").onClick.Add(*hud, "LevelSuccess");
        // Replaces the backend before the first frame, so haptics played during start-up are
        // recorded too.
        haptics = &world->Get<engine::Haptics>().UseBackend<engine::RecordingHapticsBackend>();

        world->CreateGameObject("UI").AddComponent<game::UIManager>().SetUIPriorityList({hud, success, tutorial});
        // Priority order: data first, then levels, then haptics.
        world->CreateGameObject("Hub").AddComponent<game::ControllerHub>().SetControllersPriorityList(
            {&data, levels, controllers.GetComponent<game::HapticManager>()});
        // A tenth of a second starts the level yet stays well below the default tutorial delay of
        // 2 seconds.
        world->Tick(0.1);
    }

    // `path` is relative to `root` and leaves out the root's own name. A missing object throws
    // with its path, so a mistyped name shows up as itself and not as a null pointer further on.
    static engine::GameObject& Find(engine::GameObject& root, const std::string& path) {
        engine::Transform* found = root.GetTransform().Find(path);
        if (!found) throw std::out_of_range("no object " + path);
        return found->GetGameObject();
    }

    // Despite its name this presses nothing: it returns the Button so that the caller can invoke
    // or inspect it. A name other than "Windmill", "Income" or "Stage" makes at() throw.
    engine::Button& Press(const std::string& button) const {
        return *buttons.at(button)->GetComponent<engine::Button>();
    }
    // Presses and releases the button as the UI does: press and release always, the
    // click only while the button is interactable.
    void Click(const std::string& name) const {
        engine::Button& button = Press(name);
        button.onPress.Invoke();
        button.onRelease.Invoke();
        // Read after the press and release handlers have run, so a change they make to the button
        // decides whether the click follows.
        if (button.interactable) button.onClick.Invoke();
    }
    // `child` is one of the parts authored in ButtonJson: "Cost", "Name", "Max" or "Tutorial".
    engine::GameObject& Part(const std::string& button, const char* child) const {
        return Find(buttons.at(button)->GetGameObject(), child);
    }
    // The label's text as the player would read it, not the number behind it.
    std::string Cost(const std::string& button) const {
        return Part(button, "Cost").GetComponent<engine::TextLabel>()->Text();
    }
    // `label` is an object directly under the HUD's panel, "Level" or "Currency"; the buttons' own
    // labels lie deeper and are reached through Part.
    std::string Text(const char* label) const {
        return Find(hud->GetGameObject(), std::string("Panel/") + label).GetComponent<engine::TextLabel>()->Text();
    }
    bool StageShown() const { return buttons.at("Stage")->GetGameObject().ActiveSelf(); }
    // A screen counts as shown by its panel, a child object, because the screen component itself
    // sits on the object above and does not tell whether the panel is up.
    static bool Shown(const game::BaseUI* screen) { return screen->ParentPanel()->GetGameObject().ActiveSelf(); }
    bool HudShown() const { return Shown(hud); }
    // Counts from 0: index 0 is the station with capacity 10, index 1 the one with 20. Anything
    // else throws, a negative index too, since the cast turns it into a huge number.
    game::Charger& Station(int index) const {
        return *levels->LevelFacade()->Chargers.at(static_cast<std::size_t>(index));
    }

    // The order of these three members matters: the world is given the folder's path and is filled
    // from the content, so it is built last and destroyed first.
    testing_support::TempFolder folder;
    content_test::Content content;
    // Seed 1, the fresh folder and no wall clock of its own. It is built in place before the
    // constructor body runs, which can therefore use it at once.
    std::optional<engine::World> world{std::in_place, engine::WorldOptions{1, folder.Path(), nullptr}};
    // This and the pointers below are borrowed from the world and are valid only as long as it and
    // their objects exist.
    game::LevelController* levels = nullptr;
    game::EntityController* entities = nullptr;
    game::AtmosphereController* atmosphere = nullptr;
    game::IngameUI* hud = nullptr;
    game::SuccessUI* success = nullptr;
    game::TutorailUI* tutorial = nullptr;
    std::map<std::string, game::BuyButton*> buttons;
    engine::RecordingHapticsBackend* haptics = nullptr;
};

}  // namespace screens_test
