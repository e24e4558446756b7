// Test pieces for the level flow: a small content folder (five levels over one level
// template with three chargers, two lightings, the game object with the level and
// entity controllers), a run of the game on a fresh data folder, and a recorder of the
// level channels.
#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/AnimationTypes.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSource.h"
#include "engine/core/World.h"
#include "engine/effects/EffectTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/text/TextLabel.h"
#include "game/GameTypes.h"
#include "game/charging/Charger.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/EventManager.h"
#include "game/frame/ListeningBehaviour.h"
#include "game/levels/LevelController.h"
#include "game/persistence/DataManager.h"
#include "game/windmills/EntityController.h"
#include "support/Files.h"
#include "support/Journal.h"
#include "support/TempFolder.h"
#include "support/game/LevelFiles.h"
#include "support/game/SaveFolder.h"

namespace level_testing {

using testing_support::Journal;

// Writes each level channel as it is raised, with what the level controller shows then.
class LevelRecorder : public game::ListeningBehaviour {
public:
    // The recorder keeps the bare pointer and does not own the journal, so the journal has to
    // outlive the world that holds this component.
    explicit LevelRecorder(Journal* journal) : _journal(journal) {}

protected:
    // The channels carry no values, so the handlers below ask the level controller for its state
    // at the moment of the call. What lands in the journal is therefore what a listener would see
    // just then, in the order the channels were raised.
    void AddListeners(game::EventListeners& listeners) override {
        listeners.Add(game::EventManager::IncomeCostChangedEvent, &LevelRecorder::OnIncomeCostChanged);
        listeners.Add(game::EventManager::LevelLoadedEvent, &LevelRecorder::OnLevelLoaded);
        listeners.Add(game::EventManager::LevelStartEvent, &LevelRecorder::OnLevelStart);
        listeners.Add(game::EventManager::CurrencyChangedEvent, &LevelRecorder::OnCurrencyChanged);
        listeners.Add(game::EventManager::LevelResetEvent, &LevelRecorder::OnLevelReset);
    }

private:
    game::LevelController& Levels() { return game::ControllerHub::Get<game::LevelController>(); }
    // Per charger: - not yet set up, L locked, N open for filling, F full.
    std::string Chargers() {
        // The result is one letter per charger, in the level's order. The order of the tests
        // matters: a charger without a capacity is '-' before its other state is asked for, and a
        // full one is F whether or not it is unlocked. With the first of three open and the others
        // locked this gives "NLL", and "FNL" once the first is full and the second open. A single
        // "-" means there is no level yet, while "---" means three chargers that are not set up.
        std::string states;
        if (!Levels().LevelFacade()) return "-";
        for (const auto& c : Levels().LevelFacade()->Chargers)
            states += c->ChargeCapacity() <= 0 ? '-' : c->IsReachedCapacity() ? 'F' : c->IsUnlocked() ? 'N' : 'L';
        return states;
    }
    // A cost of 30 with one open and two locked chargers is written as "IncomeCost 30 NLL"; tests
    // compare the whole text, so the spacing counts.
    void OnIncomeCostChanged() { Note("IncomeCost " + std::to_string(Levels().IncomeCost()) + " " + Chargers()); }
    void OnLevelLoaded() { Note("Loaded " + std::to_string(Levels().Currency()) + " " + Chargers()); }
    void OnLevelStart() { Note("Start"); }
    void OnCurrencyChanged() { Note("Currency " + std::to_string(Levels().Currency())); }
    void OnLevelReset() { Note("Reset"); }
    void Note(std::string what) { _journal->push_back(std::move(what)); }

    Journal* _journal;
};

// `lighting` is a bare name: "Day" becomes "settings/Day.json", which must be a key of the content
// below. The tutorial timings stay unset and so are left out of the text, and the other settings
// keep the default paths of LevelSettingsFile.
inline std::string Level(int initialCurrency, int targetCurrency, const std::string& lighting) {
    return game_testing::LevelSettingsFile{.InitialCurrency = initialCurrency,
                                           .TargetCurrency = targetCurrency,
                                           .LightingSettings = "settings/" + lighting + ".json"}
        .Text();
}

// The keys are paths relative to the content folder, and the files name each other by the same
// paths, so renaming a key means changing its references too. Each level has its own initial
// currency, 100 to 500, with a target five times as high, which lets a test tell the levels apart
// by their amounts.
inline const std::map<std::string, std::string>& StandardContent() {
    // Built on the first call and shared by later ones for the rest of the program, hence const: a
    // test that needs other content changes its own folder through LevelGame::Write.
    static const std::map<std::string, std::string> files = {
        {"settings/Windmill.json",
         R"({"$type": "WindmillSettings", "WindmillTemplate": "templates/Windmill.json",
             "InitialProductionSpeed": 1})"},
        {"templates/Windmill.json", R"({"$type": "Template", "root": {"name": "Windmill",
            "components": [{"$type": "Windmill", "_windmillLevelObjects": ["Windmill/L1"]}],
            "children": [{"name": "L1"}]}})"},
        {"settings/Chargers.json", R"({"$type": "ChargerSettings", "ChargerCapacities": [20, 60, 100]})"},
        {"settings/Income.json",
         R"({"$type": "IncomeSettings", "InitialPurchaseCost": 30, "PurchaseCostMultiplier": [1.2, 1.2],
             "InitialChargeIncome": 10, "IncomeMultiplier": 1.5})"},
        {"settings/Cars.json",
         R"({"$type": "CarSettings", "MoveLimit": 20, "RandomDistance": [1, 1], "CarEnterDuration": 0.5,
             "CarChargeDuration": 1, "CarExitDuration": 0.5, "CarMoneyGainDelay": 0.25, "CarMoneyFormat": "+{0}$"})"},
        {"settings/Day.json",
         R"({"$type": "LightingSettings", "LightingSource": "Trilight", "SkyColor": [0.1, 0.2, 0.3, 1],
             "EquatorColor": [0.4, 0.5, 0.6, 1], "GroundColor": [0.7, 0.8, 0.9, 1], "ReflectionSource": "Skybox",
             "Resolution": 64, "ReflectionIntensityMultiplier": 0.5, "Bounces": 2,
             "Fog": true, "FogColor": [1, 0, 0, 1], "Mode": "Linear", "Start": 5, "End": 50})"},
        {"settings/Night.json",
         R"({"$type": "LightingSettings", "LightingSource": "Skybox", "LightingIntensityMultiplier": 0.25,
             "Fog": true, "Mode": "Exponential", "Density": 0.2})"},
        {"templates/Level.json", R"({"$type": "Template", "root": {
            "name": "Level",
            "components": [{"$type": "LevelFacade",
                "Chargers": ["Level/Chargers/C0", "Level/Chargers/C1", "Level/Chargers/C2"]}],
            "children": [{"name": "Chargers", "children": [)" +
                                     game_testing::LapStation("Level/Chargers", "C0", 0, 5) + "," +
                                     game_testing::LapStation("Level/Chargers", "C1", 1, 10) + "," +
                                     game_testing::LapStation("Level/Chargers", "C2", 2, 15) + "]}]}}"},
        {"templates/Game.json", R"({"$type": "Template", "root": {
            "name": "Game",
            "components": [
                {"$type": "LevelController",
                 "_allLevels": ["levels/A1.json", "levels/A2.json", "levels/A3.json"],
                 "_randomRepeatLevels": ["levels/R1.json", "levels/R2.json"],
                 "_levelParent": "Game/LevelParent:Transform",
                 "_entityController": "Game:EntityController"},
                {"$type": "EntityController"}],
            "children": [{"name": "LevelParent"}]}})"},
        {"levels/A1.json", Level(100, 500, "Day")},
        {"levels/A2.json", Level(200, 1000, "Day")},
        {"levels/A3.json", Level(300, 1500, "Day")},
        {"levels/R1.json", Level(400, 2000, "Night")},
        {"levels/R2.json", Level(500, 2500, "Night")},
    };
    return files;
}

// One content folder and one data folder; each Run is one start of the game on them.
class LevelGame {
public:
    // Only the files are prepared here. No world exists and `levels` is null until Run, which
    // leaves a test room to change content or place save files first.
    LevelGame() {
        game::RegisterGameTypes();  // the engine's types too
        testing_support::WriteFiles(content.Path(), StandardContent());
    }
    // The world has to go before the members it uses. `journal` is declared after `world` and
    // would otherwise be destroyed first, leaving the recorder with a dangling pointer while the
    // world is torn down.
    ~LevelGame() { Stop(); }

    // Call it before Run, or Run again afterwards: each Run reads the folder through a new source
    // and a new database.
    void Write(const std::string& path, const std::string& text) {
        testing_support::WriteFile(content.Path(), path, text);
    }

    // Starts the game: the game object from its template, the data manager and the hub,
    // then the first frame, in which the hub initialises the controllers.
    game::LevelController& Run(std::uint64_t seed = 7) {
        // The previous world goes before the source and the database behind it are replaced. The
        // data folder and the journal are kept, so a second Run meets the saves of the first and
        // its entries follow the earlier ones.
        Stop();
        source = std::make_unique<engine::FolderContentSource>(content.Path());
        assets = std::make_unique<engine::AssetDatabase>(*source);
        // The seed is fixed unless the test passes one, so random choices repeat from run to run.
        // The clock is the save folder's manual one, so time of day moves only when a test moves
        // it.
        world.emplace(engine::WorldOptions{.seed = seed, .dataFolder = data.temp.Path(), .wallClock = &data.clock});
        // Created ahead of the controllers and the first frame, so that channels raised while the
        // game starts can reach the journal.
        world->CreateGameObject("Recorder").AddComponent<LevelRecorder>(&journal);
        levels = assets->GetTemplate<game::LevelController>("templates/Game.json").Instantiate(*world);
        dataManager = &world->CreateGameObject("Data").AddComponent<game::DataManager>();
        auto& hub = world->CreateGameObject("Hub").AddComponent<game::ControllerHub>();
        // The list is in order of priority, with the data manager ahead of the level controller.
        hub.SetControllersPriorityList({dataManager, levels});
        world->Tick(0.02);
        return *levels;
    }

    // Both pointers lead to components of the world, so they are cleared with it. Calling this
    // twice, or before the first Run, does no harm because resetting an empty optional does
    // nothing.
    void Stop() {
        world.reset();
        levels = nullptr;
        dataManager = nullptr;
    }

    // Needs a loaded level. The order is that of the template, C0, C1, C2. The pointers belong to
    // the current level, so fetch them again after Advance or Run.
    std::vector<game::Charger*> Chargers() const {
        std::vector<game::Charger*> chargers;
        for (const auto& c : levels->LevelFacade()->Chargers) chargers.push_back(c.Get());
        return chargers;
    }
    std::string LevelPath() const { return levels->CurrentLevelSettings().Path(); }

    // The player takes the next level: the success, then the control that loads it.
    void Advance() {
        // The success comes first, since it is what makes the restart below move on to another
        // level; the frame after it lets the new level settle before the test looks.
        game::EventManager::LevelSuccessEvent.Raise();
        levels->RestartLevel();
        world->Tick(0.02);
    }

    testing_support::TempFolder content;
    // Outlives each single run, which is how a test closes the game and finds its progress again
    // at the next Run.
    save_testing::SaveFolder data;
    // Declared before `assets`, which is built on a reference to it, so that it is destroyed after
    // it.
    std::unique_ptr<engine::FolderContentSource> source;
    std::unique_ptr<engine::AssetDatabase> assets;
    std::optional<engine::World> world;
    game::LevelController* levels = nullptr;
    game::DataManager* dataManager = nullptr;
    Journal journal;
};

}  // namespace level_testing
