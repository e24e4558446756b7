// A small playable level for the windmill tests and benchmarks: content held in memory (a level with six
// windmill points 4 units apart along x, two stations, a ground plane and a windmill
// template with three level visuals), the controllers, a camera looking straight down
// with the InputManager, scripted fingers, a manual wall clock and a fresh data folder.
// WindmillLevel.h adds the test fixture, which may stop the game and start it again on
// the same folder, later on the clock.
#pragma once
#include <fmt/format.h>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSource.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/input/Fingers.h"
#include "engine/io/Preferences.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "game/charging/Charger.h"
#include "game/feedback/HapticManager.h"
#include "game/frame/ControllerHub.h"
#include "game/input/InputManager.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelFacade.h"
#include "game/persistence/DataManager.h"
#include "game/screens/IngameUI.h"
#include "game/util/Consts.h"
#include "game/windmills/EntityController.h"
#include "game/windmills/Windmill.h"
#include "game/windmills/WindmillPoint.h"
#include "support/game/LevelFiles.h"

namespace windmill_test {

// The same layer constants go into the templates, the collision rules and the input masks of
// `Game`, so an object made from the content lands on the layer that the rays and contacts expect.
constexpr int EntityLayer = game::Consts::Layers::ENTITY;
constexpr int PointLayer = game::Consts::Layers::POINT;
constexpr int GroundLayer = game::Consts::Layers::GROUND;
constexpr int CarLayer = game::Consts::Layers::CAR;
// Point i stands at x = 4 * i. The six default points run from x = 0 to x = 20, which is why the
// camera of `Game` hangs at x = 10; a longer row needs another camera place.
constexpr float PointSpacing = 4;
// Frames of 1/16 s: exact in binary, so due times fall on frames without rounding surprises.
constexpr double Frame = 1.0 / 16;

// Counts the windmill button's calls.
class RecordingIngameUI : public game::IngameUI {
public:
    // The counters only grow and are not reset between steps, so a test compares them with the
    // values it read before the action.
    int enabled = 0;
    int disabled = 0;
    void EnableWindmillButton() override { ++enabled; }
    void DisableWindmillButton() override { ++disabled; }

protected:
    // Only counts: the screen's own listeners need a HUD this kit does not build.
    void AddListeners(game::EventListeners& /*listeners*/) override {}
};

// What a test may vary about the level. `LevelContent` writes the values into JSON text, so
// changing a field later does nothing to a running game: new content has to be built from it.
struct LevelValues {
    float InitialProductionSpeed = 0.5f;
    float ProductionSpeedMultiplierPerLevel = 2;
    float ProductionSpeedMultiplierOnTap = 1.5f;
    float WindmillRotationSpeedMultiplierOnTap = 2;
    float ElectricProduction = 1;
    // The windmill template lists four level objects, L1 to L4, one more than this default uses.
    int MaxLevel = 3;
    int InitialPurchaseCost = 10;
    glm::vec2 PurchaseCostMultiplier{1.5f, 1.5f};
    // The number of entries is also the number of stations: each entry gets its own charger in the
    // level template.
    std::vector<float> ChargerCapacities{1000, 1000};
    // Far above the price of a first windmill, yet below the target of 1000000 that `LevelContent`
    // fixes, so the level starts with 900000 still to earn.
    int InitialCurrency = 100000;
    int Points = 6;
    float MergeTutorialShowDuration = 2;
    float MoveDuration = 0.25f;
    // Edge of the windmill's contact box; 2 touches only its own point (4 apart).
    float ContactSize = 2;
    // Cars driving laps along z beside the board, each with its start point.
    int Cars = 0;
};

// Writes a JSON array, with a comma before each value but the first: {0.5, 1.5} gives `[0.5,1.5]`,
// and an empty vector gives `[]`.
inline std::string Floats(const std::vector<float>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + fmt::format("{}", values[i]);
    return text + "]";
}

// Builds the whole content as text, with nothing taken from the embedded files. References are
// plain strings: an object path from the template's root, with the component after a colon, as in
// `Windmill/Body:MeshRenderer`. Renaming an object therefore means changing each path that runs
// through it.
inline std::map<std::string, std::string> LevelContent(const LevelValues& v) {
    std::map<std::string, std::string> files;
    files["levels/Level1.json"] =
        game_testing::LevelSettingsFile{.InitialCurrency = v.InitialCurrency,
                                        .TargetCurrency = 1000000,
                                        .MergeTutorialShowDuration = v.MergeTutorialShowDuration}
            .Text();
    // Doubled braces are how fmt writes a literal brace. The arguments fill the single pairs in
    // order, so a new placeholder needs its value at the same position in the list below.
    files["settings/Windmill.json"] = fmt::format(
        R"({{"$type":"WindmillSettings","WindmillTemplate":"templates/Windmill.json",
          "MaxLevel":{},"InitialPurchaseCost":{},
            "PurchaseCostMultiplier":[{},{}],"InitialProductionSpeed":{},"ProductionSpeedMultiplierPerLevel":{},
            "ProductionSpeedMultiplierOnTap":{},"WindmillRotationSpeedMultiplierOnTap":{},"ElectricProduction":{},
            "GainIndicatorTemplate":"templates/Gain.json","GainIndicatorMoveDistance":2,"GainIndicatorMoveDuration":0.5,
            "MoveDuration":{}}})",
        v.MaxLevel, v.InitialPurchaseCost, v.PurchaseCostMultiplier.x, v.PurchaseCostMultiplier.y,
        v.InitialProductionSpeed, v.ProductionSpeedMultiplierPerLevel, v.ProductionSpeedMultiplierOnTap,
        v.WindmillRotationSpeedMultiplierOnTap, v.ElectricProduction, v.MoveDuration);
    files["settings/Chargers.json"] =
        R"({"$type":"ChargerSettings","ChargerCapacities":)" + Floats(v.ChargerCapacities) + "}";
    files["settings/Income.json"] =
        R"({"$type":"IncomeSettings","InitialPurchaseCost":50,"PurchaseCostMultiplier":[1.2,1.2],)"
        R"("InitialChargeIncome":5,"IncomeMultiplier":1.5})";
    // This text does not pass through fmt, so its braces are single and the `{0}` of the money
    // format reaches the file as it stands.
    files["settings/Cars.json"] =
        R"({"$type":"CarSettings","MoveLimit":30,"CarEnterDuration":0.5,"CarChargeDuration":1,)"
        R"("CarExitDuration":0.5,"CarMoneyFormat":"+{0}"})";
    files["settings/Light.json"] = R"({"$type":"LightingSettings"})";
    // The materials have no settings of their own. They are four separate files so that a test can
    // tell from the asset which one a windmill shows.
    for (const char* name : {"Body", "Free", "Blocked", "Merge"})
        files[fmt::format("materials/{}.json", name)] = R"({"$type":"Material"})";
    files["templates/Gain.json"] = R"({"$type":"Template","root":{"name":"Gain"}})";

    // Objects and the references to them grow side by side: the JSON of the children in one
    // string, their paths in the other. Both follow the same index, so the facade lists points and
    // chargers in the order of their numbers.
    std::string points, pointRefs, chargers, chargerRefs;
    for (int i = 0; i < v.Points; ++i) {
        // For i = 2 this gives `Point2` at x = 8 with Id 2, referring to its own collider. The
        // first placeholder is the comma, left empty for the first point so that the list stays
        // valid JSON.
        points += fmt::format(
            R"({}{{"name":"Point{}","tag":"WindmillPoint","layer":{},"transform":{{"position":[{},0,0]}},
                "components":[{{"$type":"BoxCollider"}},{{"$type":"WindmillPoint","Id":{},
                  "Collider":"Level/Points/Point{}:BoxCollider"}}]}})",
            i ? "," : "", i, PointLayer, PointSpacing * static_cast<float>(i), i, i);
        pointRefs += fmt::format(R"({}"Level/Points/Point{}")", i ? "," : "", i);
    }
    for (std::size_t i = 0; i < v.ChargerCapacities.size(); ++i) {
        chargers += (i ? "," : "") + game_testing::Station(fmt::format("Charger{}", i), static_cast<int>(i));
        chargerRefs += fmt::format(R"({}"Level/Chargers/Charger{}")", i ? "," : "", i);
    }
    std::string cars;
    // Each car starts with a comma, even the first, because the text is appended after the
    // `MergeTutorial` child; with no cars nothing is added and the list still ends properly. The
    // start points go away from the board: car 0 has x = -8, car 1 has x = -11. The car's own z
    // offset grows by 2 with each index, so the cars do not run level with one another.
    for (int i = 0; i < v.Cars; ++i)
        cars += fmt::format(
            R"(,{{"name":"Start{0}","transform":{{"position":[{1},0,-20]}},
                "components":[{{"$type":"CarStartPoint","_car":"Level/Start{0}/Car:Car",
                  "_triggerParent":"Level/Start{0}/Trigger:Transform"}}],
                "children":[{{"name":"Trigger","components":[{{"$type":"BoxCollider","isTrigger":true}}]}},
                  {{"name":"Car","layer":{3},"transform":{{"position":[0,0,{2}]}},
                    "components":[{{"$type":"Rigidbody"}},{{"$type":"BoxCollider"}},
                      {{"$type":"Car","CarSpeed":6,"_carCollider":"Level/Start{0}/Car:BoxCollider",
                        "_carVisualParent":"Level/Start{0}/Car/Bodies","_carStartPoint":"Level/Start{0}"}}],
                    "children":[{{"name":"Bodies","children":[{{"name":"Body","active":false}}]}}]}}]}})",
            i, -8 - 3 * i, 2 * i, CarLayer);
    // The ground box is 1 high and centred at y = -0.5, so its top lies at y = 0, the height of
    // the points. A finger's ray thus meets the ground at the height where windmills stand.
    files["templates/Level.json"] = fmt::format(
        R"({{"$type":"Template","root":{{"name":"Level",
            "components":[{{"$type":"LevelFacade","WindmillPoints":[{}],"Chargers":[{}],
              "MergeTutorial":"Level/MergeTutorial"}}],
            "children":[{{"name":"Points","children":[{}]}},{{"name":"Chargers","children":[{}]}},
              {{"name":"Ground","layer":{},"transform":{{"position":[0,-0.5,0]}},
                "components":[{{"$type":"BoxCollider","size":[200,1,200]}}]}},
              {{"name":"MergeTutorial","active":false}}{}]}}}})",
        pointRefs, chargerRefs, points, chargers, GroundLayer, cars);
    // The contact box is a trigger of equal edges. With the default of 2 it reaches 1 unit to each
    // side of the windmill, well short of the next point's centre at 4.
    files["templates/Windmill.json"] = fmt::format(
        R"({{"$type":"Template","root":{{"name":"Windmill","layer":{},
            "components":[{{"$type":"Rigidbody"}},{{"$type":"BoxCollider","isTrigger":true,"size":[{},{},{}]}},
              {{"$type":"Animator"}},
              {{"$type":"Windmill",
                "_materialDataList":[{{"Renderer":"Windmill/Body:MeshRenderer","Material":"materials/Body.json"}}],
                "_canPlaceMaterial":"materials/Free.json","_cannotPlaceMaterial":"materials/Blocked.json",
                "_mergeMaterial":"materials/Merge.json","_levelText":"Windmill/Label:TextLabel",
                "_windmillLevelObjects":["Windmill/L1","Windmill/L2","Windmill/L3","Windmill/L4"],
                "_windmillPropellerRotations":["Windmill/Propeller:Rotator"],
                "_gainTextParent":"Windmill/GainParent:Transform","_windmillAnimator":"Windmill:Animator"}}],
            "children":[{{"name":"Body","components":[{{"$type":"MeshRenderer"}}]}},
              {{"name":"Label","components":[{{"$type":"TextLabel"}}]}},
              {{"name":"L1"}},{{"name":"L2"}},{{"name":"L3"}},{{"name":"L4"}},
              {{"name":"Propeller","components":[{{"$type":"Rotator"}}]}},{{"name":"GainParent"}}]}}}})",
        EntityLayer, v.ContactSize, v.ContactSize, v.ContactSize);
    // Level1 stands in both lists, so whichever one the controller picks from, it gets the level
    // built above.
    files["templates/Game.json"] = R"({"$type":"Template","root":{"name":"Game","children":[
        {"name":"Levels","components":[{"$type":"LevelController","_allLevels":["levels/Level1.json"],
          "_randomRepeatLevels":["levels/Level1.json"],"_levelParent":"Game/LevelParent:Transform",
          "_entityController":"Game/Entities:EntityController"}]},
        {"name":"Entities","components":[{"$type":"EntityController"}]},
        {"name":"LevelParent"}]}})";
    return files;
}

// Has to run before a database is built from `LevelContent`, whose files name game types.
inline void RegisterTypes() { game::RegisterGameTypes(); }

// One run of the game on the fixture's data folder.
class Game {
public:
    // Builds the scene in code around the Game template and returns with the level ready to play.
    // The world is given the clock's address, not a copy, so the clock must outlive this object;
    // moving it on from outside is how a test lets wall time pass. The same seed and the same
    // steps are meant to be used together when a run has to be repeated.
    Game(const engine::AssetDatabase& content, const std::filesystem::path& dataFolder, const engine::WallClock& clock,
         std::uint64_t seed)
        : world(engine::WorldOptions{seed, dataFolder, &clock}) {
        // Set before the data manager is added, so that it finds the value from its first moment.
        world.Prefs().SetInt(game::DataManager::FirstSessionKey, 0);  // the test writes the save files itself
        haptics = &world.Get<engine::Haptics>().UseBackend<engine::RecordingHapticsBackend>();
        // The ground only answers rays; cars and windmills never meet.
        auto& layers = world.Get<engine::Physics>().Layers();
        // Covers layers 0 to 31, the ground's own included. The points lie right on the ground, so
        // without this a windmill's box would report the ground as a contact next to the point.
        for (int layer = 0; layer < 32; ++layer) layers.SetCollide(GroundLayer, layer, false);
        layers.SetCollide(CarLayer, EntityLayer, false);
        // Keeps passing cars out of the contacts of the points too.
        layers.SetCollide(CarLayer, PointLayer, false);

        // The level first: torn down first, it saves while the data manager is still there.
        engine::GameObject& game = content.Get<engine::Template>("templates/Game.json")->Instantiate(world);
        auto& controllers = world.CreateGameObject("Controllers");
        auto& data = controllers.AddComponent<game::DataManager>();
        auto& feedback = controllers.AddComponent<game::HapticManager>();
        // The names must match the children in `templates/Game.json`; the result of `Find` is used
        // without a check.
        levels = game.GetTransform().Find("Levels")->GetGameObject().GetComponent<game::LevelController>();
        entities = game.GetTransform().Find("Entities")->GetGameObject().GetComponent<game::EntityController>();
        ui = &world.CreateGameObject("Hud").AddComponent<RecordingIngameUI>();
        // Connected before the first frame, so button calls made while the level is prepared are
        // counted as well.
        entities->SetIngameUI(ui);

        auto& cameraObject = world.CreateGameObject("Camera");
        // Above the middle of the six points, turned 90 degrees to look straight down. As the
        // projection is orthographic, a place has the same screen position at any height, so a
        // drag can aim at a point without regard to the height of the windmill.
        cameraObject.GetTransform().SetPosition({10, 60, 0});
        cameraObject.GetTransform().SetEulerAngles({90, 0, 0});
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 20;
        input = &world.CreateGameObject("Input").AddComponent<game::InputManager>();
        input->SetCamera(camera);
        // The order matters: the ground mask comes first, the mask of what can be picked up
        // second.
        input->SetLayers(engine::LayerMask::FromLayer(GroundLayer), engine::LayerMask::FromLayer(EntityLayer));
        // The hold time of 0.25 s is 4 frames of 1/16 s; `DragWindmill` waits twice that.
        input->SetHoldRule(0.25f, 10);

        auto& hub = world.CreateGameObject("Hub").AddComponent<game::ControllerHub>();
        // Data stands first and the level last. The entity controller is not in the list: the
        // level controller holds a reference to it through the Game template.
        hub.SetControllersPriorityList({engine::Ref<game::BaseController>(&data),
                                        engine::Ref<game::BaseController>(&feedback),
                                        engine::Ref<game::BaseController>(levels)});
        // Until this frame has run, `Facade()` and the helpers built on it have no level to work
        // on. It also means that game time has already moved by one frame when a test begins.
        Tick();  // the hub's first frame prepares the level
    }

    void Tick(double dt = Frame) { world.Tick(dt); }
    // Frames of `Frame` until `seconds` more of game time have passed.
    void Run(double seconds) {
        // The small allowance keeps a rounding error in the sum from costing an extra frame:
        // `Run(0.5)` gives exactly 8 frames. Other lengths round up to whole frames, so `Run(0.1)`
        // gives 2 frames, or 0.125 s, and `Run(0)` none.
        const double end = world.GetTime().TimeAsDouble() + seconds - 1e-9;
        while (world.GetTime().TimeAsDouble() < end) Tick();
    }
    float Now() const { return world.GetTime().TimeNow(); }

    game::LevelFacade& Facade() const { return *levels->LevelFacade(); }
    game::WindmillPoint& Point(int id) const {
        // Looks the point up by its Id, not by its place in the list, and throws for an Id the
        // level lacks, so a wrong number in a test fails at once.
        for (auto& p : Facade().WindmillPoints)
            if (p->Id == id) return *p;
        throw std::out_of_range("no point " + std::to_string(id));
    }
    // A pointer, unlike `Point`, because a point may be empty; an unknown Id still throws.
    game::Windmill* On(int id) const { return Point(id).Windmill.Get(); }
    // The index follows `LevelValues::ChargerCapacities`.
    game::Charger& Station(std::size_t index) const { return *Facade().Chargers.at(index); }
    // A snapshot of raw pointers. Buying or merging afterwards does not update it, so ask again
    // after such a step.
    std::vector<game::Windmill*> Windmills() const {
        std::vector<game::Windmill*> out;
        for (auto& w : entities->Windmills()) out.push_back(w.Get());
        return out;
    }

    // Drops the depth and keeps the x and y that a finger needs.
    glm::vec2 ScreenOf(glm::vec3 position) const { return glm::vec2(camera->WorldToScreenPoint(position)); }
    glm::vec3 PointPosition(int id) const { return Point(id).GetTransform().Position(); }
    engine::TouchFeed& Feed() { return world.Get<engine::Fingers>().Feed(); }

    // A finger picks the windmill on point `from` up (held still past the hold time),
    // drags it to `to` and lifts there.
    void DragWindmill(int from, glm::vec3 to, int finger = 0) {
        // The press aims at the point's position, where its windmill is expected to stand.
        const glm::vec3 start = PointPosition(from);
        Feed().Down(finger, ScreenOf(start));
        // 8 frames without moving, so the hold is recognised before the finger sets off.
        Run(0.5);
        // The finger jumps to the target in one step, so points in between are not touched on the
        // way.
        Feed().Move(finger, ScreenOf(to));
        Tick();
        Tick();  // contacts at the new place, then the feedback of the next drag
        Feed().Up(finger, ScreenOf(to));
        // Lets the game see the lift before returning. A move that follows is not waited for: with
        // the default `MoveDuration` of 0.25 s a test needs about 4 more frames to see it
        // finished.
        Tick();
    }

    // Owns everything the pointers below refer to; they are filled in by the constructor and must
    // not be used once this `Game` is gone.
    engine::World world;
    engine::RecordingHapticsBackend* haptics = nullptr;
    game::LevelController* levels = nullptr;
    game::EntityController* entities = nullptr;
    RecordingIngameUI* ui = nullptr;
    engine::Camera* camera = nullptr;
    game::InputManager* input = nullptr;
};

}  // namespace windmill_test
