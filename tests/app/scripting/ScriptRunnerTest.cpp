/*
 * Runs scripts against live worlds and checks what they do to the game, how many frames they take
 * and how they fail. ScriptedLevel starts the kit's level and gives each piece of script text to a
 * new ScriptRunner, so several scripts can follow one another in the same game. The later tests
 * drive a demo UI through a runner, and the whole command through RunHeadless with files in a
 * temporary folder. Faults in a script's text are found when it is parsed, while missing objects
 * and unreachable points come up only when their line runs.
 */
#include "app/scripting/ScriptRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "app/DemoWorld.h"
#include "app/FrontEndCommands.h"
#include "app/PlayWorld.h"
#include "app/scripting/StateDump.h"
#include "engine/core/Log.h"
#include "engine/io/FileIO.h"
#include "engine/ui/Screen.h"
#include "game/util/Extension.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "support/game/WindmillLevel.h"

using namespace game;

namespace {

using scripting::Script;
using scripting::ScriptRunner;

// The windmill kit's level, played by scripts: the kit's camera is the main camera, so
// "@Point1" is where a finger sees point 1.
class ScriptedLevel : public windmill_test::WindmillLevel {
protected:
    // The tag is needed before any script names an object such as `@Point1`, because the main
    // camera turns that name into a screen point.
    windmill_test::Game& StartScripted(const windmill_test::LevelValues& values = {}) {
        windmill_test::Game& g = Start(values);
        g.camera->GetGameObject().SetTag("MainCamera");
        return g;
    }
    // Runs the script; `dump` lines write to the returned text.
    std::string Play(const std::string& text, std::optional<std::int64_t> frameLimit = std::nullopt) {
        // The runner is new for each call but the world is not: the game carries on from where the
        // last script left it, while the frame count starts again from zero.
        ScriptRunner::Options options;
        options.dt = windmill_test::Frame;
        options.frameLimit = frameLimit;
        std::ostringstream out;
        options.out = &out;
        ScriptRunner runner(game->world, clock, options);
        runner.Run(Script::Parse(text));
        // Reached only if Run returns. After a script that throws, `frames` still holds the count
        // of an earlier run.
        frames = runner.Frames();
        return out.str();
    }
    std::int64_t frames = 0;
};

TEST_F(ScriptedLevel, DraggingAWindmillOntoAnotherOfItsLevelMergesThem) {
    windmill_test::Game& g = StartScripted();
    g.entities->PurchaseWindmill();
    g.entities->PurchaseWindmill();
    ASSERT_EQ(g.entities->Windmills().size(), 2u);
    // The second windmill must stand on point 1, or the drag below would pick up nothing.
    ASSERT_NE(g.On(1), nullptr);

    // The finger has to rest for the hold before it moves, and the two frames after the move let
    // the game see it over point 0 before it lifts.
    Play(R"(down @Point1
hold 0.5        # picked up
move @Point0
wait 0.125
up
wait 1
)");
    ASSERT_EQ(g.entities->Windmills().size(), 1u);
    EXPECT_EQ(g.Windmills()[0]->Level(), 2);
    EXPECT_NE(g.On(0), nullptr);
    EXPECT_EQ(g.On(1), nullptr);
}

TEST_F(ScriptedLevel, ADumpWritesTheLevelTheMoneyTheStationsAndTheWindmills) {
    windmill_test::Game& g = StartScripted({.ChargerCapacities = {2, 1000}});
    // Six seconds at 0.5 a second make about 3 units. The first station takes 2 and is full, and
    // the rest starts the second, which is why that one is `Next` with an amount above zero.
    g.entities->PurchaseWindmill();
    const std::string text = Play("wait 6\ndump\n");
    auto dump = nlohmann::json::parse(text);
    EXPECT_EQ(dump["level"], 1);
    // Nothing advances the game after the dump, so its values can be compared directly with what
    // the live objects report.
    EXPECT_EQ(dump["frame"], g.world.GetTime().FrameCount());
    EXPECT_EQ(dump["currency"], g.levels->Currency());
    EXPECT_EQ(dump["incomeLevel"], g.levels->IncomeLevel());
    EXPECT_EQ(dump["incomePrice"], g.levels->IncomeCost());
    EXPECT_EQ(dump["windmillPrice"], g.entities->WindmillCost());
    ASSERT_EQ(dump["stations"].size(), 2u);
    EXPECT_EQ(dump["stations"][0]["state"], "Full");
    EXPECT_EQ(dump["stations"][0]["amount"], 2);
    EXPECT_EQ(dump["stations"][1]["state"], "Next");
    EXPECT_GT(dump["stations"][1]["amount"].get<float>(), 0);
    ASSERT_EQ(dump["windmills"].size(), 1u);
    EXPECT_EQ(dump["windmills"][0]["point"], 0);
    EXPECT_EQ(dump["windmills"][0]["level"], 1);
    EXPECT_EQ(dump["windmills"][0]["productionSpeed"], 0.5);
    EXPECT_EQ(dump["screens"], nlohmann::json::array());
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(ScriptedLevel, FramesFollowTheStepTheLimitAndQuit) {
    StartScripted();
    Play("wait 1\n");
    EXPECT_EQ(frames, 16) << "a second of 1/16 s frames";
    Play("wait 1\n", 5);
    EXPECT_EQ(frames, 5) << "the limit cuts the script short";
    Play("", 3);
    EXPECT_EQ(frames, 3) << "the game runs on to the limit after the script";
    // Half a second is 8 frames of 1/16 s. Neither the 10 second wait behind `quit` nor the limit
    // of 100 adds to them.
    Play("wait 0.5\nquit\nwait 10\n", 100);
    EXPECT_EQ(frames, 8) << "quit ends the run";
    EXPECT_TRUE(game->world.QuitRequested());
}

TEST_F(ScriptedLevel, AnUnknownObjectStopsTheRunNamingItsLine) {
    StartScripted();
    try {
        Play("wait 0.5\ndown @Nowhere\n");
        FAIL() << "ran";
    } catch (const scripting::ScriptRunError& e) {
        // The script was parsed without a name, so the message calls it `script`. Faults found
        // during a run give a line but no column.
        EXPECT_STREQ(e.what(), "script:2: no scene object 'Nowhere'");
    }
}

TEST_F(ScriptedLevel, UntilRunsTheGameUntilTheObjectShowsAndStopsTheRunIfItNeverDoes) {
    windmill_test::Game& g = StartScripted();
    engine::GameObject& later = g.world.CreateGameObject("Later");
    // The child is never switched off itself. It is hidden only through its inactive parent, so
    // `until` has to look at the whole chain above it.
    engine::GameObject& part = g.world.CreateGameObject("Piece", &later.GetTransform());
    later.SetActive(false);
    // The parent appears half a second into the game's time. The first `until` gives up after 0.25
    // s, and the second, in a new run, picks up with about 0.25 s left.
    Extension::Run(*g.entities, 0.5f, [&later] { later.SetActive(true); });
    try {
        Play("until Later/Piece 0.25\n");
        FAIL() << "ran on";
    } catch (const scripting::ScriptRunError& e) {
        EXPECT_STREQ(e.what(), "script:1: 'Later/Piece' was not shown within 0.25 s");
    }
    Play("until Later/Piece\nuntil Later\n");
    EXPECT_TRUE(part.ActiveInHierarchy());
    // The remaining 0.25 s is 4 frames, with 2 more allowed for rounding at either end, so at most
    // 6. The second `until` in that script finds its object shown already.
    EXPECT_LE(frames, static_cast<std::int64_t>(0.25 / windmill_test::Frame) + 2) << "no frame after it showed";
    Play("until Later\n");
    EXPECT_EQ(frames, 0) << "already shown: no frame runs";
}

// A point screens away, or anything the world refuses at a command, names the line.
TEST_F(ScriptedLevel, AFingerFarOffTheScreenStopsTheRunNamingItsLine) {
    StartScripted();
    // The size appears in the message below and decides which points count as far outside.
    engine::Screen::SetSize(game->world, {1280, 720});
    try {
        // 1e30 still fits a float, so the parser accepts it and the point is refused only when the
        // line runs. A number such as 1e39 would already fail in parsing.
        Play("wait 0.1\ndown 1e30 -1e30\n");
        FAIL() << "ran";
    } catch (const scripting::ScriptRunError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("script:2: the point 1e+30 -1e+30 is far outside the 1280x720 screen", 0),
                  0u)
            << e.what();
    }
    EXPECT_NO_THROW(Play("down -10 730\nup\n")) << "just past the edges, as a mouse dragged out of the window";
}

TEST_F(ScriptedLevel, MovingTheClockBeforeARestartCreditsIdleProduction) {
    // One second of play, then an hour "closed": the restart makes up for the hour.
    auto playThenRestart = [&](const char* clockLine) {
        windmill_test::Game& g = StartScripted({.ChargerCapacities = {10000, 10000}});
        g.entities->PurchaseWindmill();
        // The clock moves after the second of play and before Stop, so the time passes between the
        // two games and not during any frame.
        Play(std::string("wait 1\n") + clockLine + "\nquit\n");
        Stop();
        StartScripted({.ChargerCapacities = {10000, 10000}});
        // The script has no wait, so the amount read is what starting the level credited and not
        // new production.
        return nlohmann::json::parse(Play("dump\n"))["stations"][0]["amount"].get<float>();
    };
    // Moving the clock by nothing gives the baseline, with the same steps and the same restart.
    const float stayed = playThenRestart("clock +0");
    const float idle = playThenRestart("clock +3600");
    EXPECT_LT(stayed, 10);
    // An hour at 0.5 a second is 1800 units. The capacity of 10000 leaves room for them in the
    // first station, and the margin of 1000 leaves room for inexact timing.
    EXPECT_GT(idle, stayed + 1000) << "an hour at 0.5 a second";
}

// --- the command ---------------------------------------------------------------------------

TEST(RunScriptCommand, AScriptWithAnErrorEndsTheRunWithExitCodeTwoAndItsPlace) {
    testing_support::TempFolder folder;
    const auto script = folder.Path() / "bad.script";
    std::ofstream(script) << "wait 1\ntap\n";
    const auto dump = folder.Path() / "dump.json";
    testing::internal::CaptureStderr();
    const int code = RunHeadless({"--headless", "--script", script.string(), "--dump", dump.string()});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find(script.string() + ":2:4: expected a button name"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(dump)) << "refused before the run";
}

}  // namespace

namespace {

TEST(ScriptTap, PressesAndReleasesTheButtonThroughTheUi) {
    engine::World world;
    app::DemoWorld::Build(world);
    engine::Screen::SetSize(world, {1280, 720});
    // Without this link the runner's touches would not reach the button.
    app::ConnectFingersToUi(world);
    auto& pulses = world.Get<engine::Haptics>().UseBackend<engine::RecordingHapticsBackend>();
    engine::ManualWallClock clock;
    std::ostringstream out;
    ScriptRunner::Options options;
    options.out = &out;
    ScriptRunner runner(world, clock, options);
    std::vector<platform::RawTouch::Kind> touches;
    // The hook has to be set before Run, which reports each touch as it is made.
    runner.onTouch = [&](std::int64_t, const platform::RawTouch& t) { touches.push_back(t.kind); };
    runner.Run(Script::Parse("wait 0.1\ntap PulseButton\n"));
    EXPECT_EQ(pulses.Pulses().size(), 1u) << "the demo button pulses on click";
    EXPECT_EQ(touches, (std::vector{platform::RawTouch::Down, platform::RawTouch::Up}));
    // No step is set here, so the runner's default applies: 0.1 s gives 6 frames, a step of 1/60
    // s.
    EXPECT_EQ(runner.Frames(), 8) << "6 frames of waiting, one after the press, one after the release";
}

}  // namespace

namespace {

// The whole command on a content folder: the windmill kit's level in a scene of its own.
TEST(RunScriptCommand, AScriptedRunWritesTheEndStateToTheDumpFile) {
    testing_support::TempFolder folder;
    // The kit supplies the level's own files as a map from path to text, and the scene list and
    // scene are added to it before all are written to disk.
    auto files = windmill_test::LevelContent({});
    files["scenes.json"] = R"({"$type": "SceneList", "Scenes": ["scenes/Game.json"]})";
    // Components refer to one another as object name, colon, component type, so renaming an object
    // here means changing each reference to it.
    files["scenes/Game.json"] = R"({"$type": "Scene", "objects": [
      {"name": "Controllers", "components": [
        {"$type": "LevelController", "_allLevels": ["levels/Level1.json"],
          "_randomRepeatLevels": ["levels/Level1.json"],
         "_levelParent": "LevelParent:Transform", "_entityController": "Controllers:EntityController"},
        {"$type": "EntityController"}, {"$type": "DataManager"}]},
      {"name": "LevelParent"},
      {"name": "Hub", "components": [{"$type": "ControllerHub",
        "_controllersPriorityList": ["Controllers:DataManager", "Controllers:LevelController"]}]}]})";
    testing_support::WriteFiles(folder.Path() / "content", files);
    std::ofstream(folder.Path() / "s.script") << "wait 1\ndump " << (folder.Path() / "early.json").string() << "\n";
    const auto dump = folder.Path() / "end.json";
    engine::LogCapture quiet;
    ASSERT_EQ(RunHeadless({"--headless", "--content", (folder.Path() / "content").string(), "--script",
                           (folder.Path() / "s.script").string(), "--seconds", "2", "--dump", dump.string()}),
              0);
    auto early = nlohmann::json::parse(engine::FileIO::ReadText((folder.Path() / "early.json").string()));
    auto end = nlohmann::json::parse(engine::FileIO::ReadText(dump.string()));
    // At 1/60 s a frame, the one second wait is 60 frames, after the single frame that passes
    // before the script starts.
    EXPECT_EQ(early["frame"], 1 + 60) << "the script starts once the level is ready, after the first frame";
    // `--seconds` counts from the start of the run, loading included: 2 s is 120 frames in all,
    // not 120 after the script.
    EXPECT_EQ(end["frame"], 120) << "the run went on to --seconds after the script";
    EXPECT_EQ(end["level"], 1);
    EXPECT_EQ(end["currency"], 100000);
    EXPECT_EQ(end["stations"].size(), 2u);
    // The script buys no windmill, so nothing has charged the first station and it is still the
    // one to fill next.
    EXPECT_EQ(end["stations"][0]["state"], "Next");
}

}  // namespace
