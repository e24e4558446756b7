/*
 * Checks the developer console at three depths: its line editing and built-in commands on a bare
 * world, the game's own commands on a played level, and the path from SDL events to drawn pixels.
 * Most tests hand a line to Execute and compare the answer, then look at the world, the HUD or the
 * save files to see that the answer was true. Refused lines are followed by a check that nothing
 * changed. The save tests pause the game to make it write, then start another game on the same
 * folder, so the old one has to be gone first.
 */
#include "app/DeveloperConsole.h"

#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <optional>

#include "app/PlayWorld.h"
#include "app/scripting/StateDump.h"
#include "engine/cameras/PerlinNoise.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/debug/ConsoleCommands.h"
#include "engine/io/FileIO.h"
#include "engine/io/Preferences.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Screen.h"
#include "game/feedback/CameraManager.h"
#include "game/levels/LevelController.h"
#include "game/screens/IngameUI.h"
#include "platform/gl/Framebuffer.h"
#include "platform/input/InputTranslator.h"
#include "platform/render/WorldRenderer.h"
#include "support/HeadlessGl.h"
#include "support/TempFolder.h"
#include "support/game/PlayedGame.h"

using namespace game;

namespace {

// Gives each test a fresh data folder and a world without a level. The order of the members
// matters: the world is built on the folder and the console on the world, and they are destroyed
// in reverse.
class DeveloperConsoleTest : public ::testing::Test {
protected:
    testing_support::TempFolder folder;
    engine::World world{{.dataFolder = folder.Path()}};
    app::DeveloperConsole console{world};
};

// A player's game (play without --developer) has no console on the backquote key; the
// developer's, scripts' and tests' consoles open on it.
TEST_F(DeveloperConsoleTest, TheKeyOpensTheConsoleOnlyWhereItIsAllowedTo) {
    EXPECT_TRUE(console.Key(platform::FrontEndKey::Console));
    EXPECT_TRUE(console.IsOpen());
    // The second argument forbids the key. Left out, as in the fixture's console, it allows it.
    app::DeveloperConsole players(world, false);
    EXPECT_FALSE(players.Key(platform::FrontEndKey::Console)) << "left to the game";
    EXPECT_FALSE(players.IsOpen());
    // Text sent to a closed console must be dropped, or it would be waiting in the line at a later
    // opening.
    players.Text("currency 1000");
    EXPECT_EQ(players.Line(), "");
}

TEST_F(DeveloperConsoleTest, TimeScaleTakesANumberInRangeAndRefusesTheRest) {
    EXPECT_EQ(console.Execute("timescale 2.5"), "time scale 2.5");
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 2.5f);
    // Covers a word, a negative number, one above the range and "nan". The last needs its own case
    // because comparisons with NaN are false, so a plain check for too small or too large lets it
    // through.
    for (const char* bad : {"timescale fast", "timescale -1", "timescale 1000", "timescale nan"}) {
        EXPECT_NE(console.Execute(bad).find("timescale:"), std::string::npos) << bad;
        EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 2.5f) << bad << " leaves the scale alone";
    }
}

TEST_F(DeveloperConsoleTest, HapticTogglesTheStoredPreference) {
    EXPECT_EQ(console.Execute("haptic"), "haptics off");
    // The fallback given to GetInt is the opposite of the value expected, so a preference that was
    // not stored at all fails too. The check for "on" below falls back to 0 for the same reason.
    EXPECT_EQ(world.Prefs().GetInt("Haptic", 1), 0);
    // A second Preferences object shares no memory with the world's, so it can know the value just
    // from the file.
    engine::Preferences reread(folder.Path());
    EXPECT_EQ(reread.GetInt("Haptic", 1), 0) << "written to the data folder";
    EXPECT_EQ(console.Execute("haptic"), "haptics on");
    EXPECT_EQ(world.Prefs().GetInt("Haptic", 0), 1);
}

TEST_F(DeveloperConsoleTest, TypedLinesRunRegisteredCommandsAndKeepAShortHistory) {
    std::vector<std::string> got;
    world.Get<engine::ConsoleCommands>().Register("add", "add N: adds coins",
                                                  [&](const std::vector<std::string>& args) {
                                                      got = args;
                                                      // A command refuses by throwing: the console puts
                                                      // the command's name before the exception's text,
                                                      // giving "add: how many?" below.
                                                      if (args.empty()) throw std::invalid_argument("how many?");
                                                      return "added " + args[0];
                                                  });
    console.Type("`add 50");  // the key that opened the console types nothing
    console.Submit();
    EXPECT_EQ(got, std::vector<std::string>{"50"});
    EXPECT_EQ(console.History().back(), "added 50");
    EXPECT_EQ(console.Execute("add"), "add: how many?");
    EXPECT_EQ(console.Execute("jump"), "unknown command 'jump' (try help)");
    EXPECT_NE(console.Execute("help").find("add"), std::string::npos);
    EXPECT_EQ(console.Execute("help add"), "add N: adds coins");
    EXPECT_EQ(console.Execute("help fly"), "help: no console command 'fly'");
    // Twenty lines are well over the limit of 8 entries, so older ones must have been dropped.
    for (int i = 0; i < 20; ++i) {
        console.Type("help");
        console.Submit();
    }
    EXPECT_LE(console.History().size(), 8u);
}

// The commands belong to the world, not to the console that is closed here, so one must still
// answer after that console is destroyed.
TEST_F(DeveloperConsoleTest, TheWorldsCommandsOutliveTheConsole) {
    { app::DeveloperConsole second{world}; }
    EXPECT_EQ(world.Get<engine::ConsoleCommands>().Execute("frametime"), "frame time kept on screen");
}

TEST_F(DeveloperConsoleTest, BackspaceRemovesAWholeCharacter) {
    // The é is two bytes in UTF-8, C3 A9. Removing one byte would leave a lone C3, which is not
    // valid text.
    console.Type("caf\xC3\xA9");
    console.Backspace();
    EXPECT_EQ(console.Line(), "caf");
}

}  // namespace

// --- the game's commands, on the play world of the embedded content ----------------------

namespace {

constexpr double Frame = 1.0 / 30;

// The world `windcharge play` shows, with its console, on a fresh folder: played until
// the first level is prepared.
class PlayedGame : public game_testing::PlayedGame {
public:
    // The fixed seed makes each run draw the same game. The console is made once the base class
    // has its world and before Start plays up to the first level.
    explicit PlayedGame(const engine::AssetDatabase& content, const testing_support::TempFolder& folder)
        : game_testing::PlayedGame(content, {.seed = 3, .dataFolder = folder.Path()}, Frame) {
        console.emplace(*world);
        Start();
    }
    // The console refers to the world held by the base class, so it is dropped here, before the
    // base destructor runs.
    ~PlayedGame() override { console.reset(); }
    std::string Do(const std::string& line) { return console->Execute(line); }
    nlohmann::json State() { return scripting::StateDump::Capture(*world); }
    // Reads the amount from the label the player sees, not from the level's own number, so it
    // shows whether the HUD has kept up. It needs an IngameUI in the world, since front() on an
    // empty list is undefined.
    std::string HudCurrency() const {
        engine::Transform* label =
            world->FindObjectsOfType<IngameUI>().front()->GetTransform().Find("Panel/TopBar/Currency");
        return label->GetGameObject().GetComponent<engine::TextLabel>()->Text();
    }

    std::optional<app::DeveloperConsole> console;
};

class GameConsoleTest : public ::testing::Test {
protected:
    // The content is loaded once and shared by the tests of this suite. release() gives up the
    // smart pointer's ownership, so TearDownTestSuite has to delete it.
    static void SetUpTestSuite() { content = app::LoadPlayContent(std::nullopt).release(); }
    static void TearDownTestSuite() {
        delete content;
        content = nullptr;
    }
    nlohmann::json Saved(const char* file) const {
        return nlohmann::json::parse(engine::FileIO::ReadText((folder.Path() / file).string()));
    }

    static const engine::AssetDatabase* content;
    engine::LogCapture quiet;  // haptics and the SDK talk on the log
    testing_support::TempFolder folder;
    // Declared last so that it is destroyed first, while its folder and the log capture are still
    // there. The shared content is set before the first fixture object is built.
    std::optional<PlayedGame> game{std::in_place, *content, folder};
};
const engine::AssetDatabase* GameConsoleTest::content = nullptr;

TEST_F(GameConsoleTest, CurrencyAddsToTheHudAndTheSaveOnPauseAndAGameStartedLaterHasIt) {
    const int start = game->Levels()->Currency();
    EXPECT_EQ(game->Do("currency 500"), fmt::format("added 500 currency: {} now", start + 500));
    EXPECT_EQ(game->Levels()->Currency(), start + 500);
    // The level's number changes at once, but the test gives the HUD a tick before reading its
    // label.
    game->Tick();
    EXPECT_EQ(game->HudCurrency(), std::to_string(start + 500));

    game->world->SetApplicationPaused(true);
    EXPECT_EQ(Saved("progression.dat")["Currency"], start + 500) << "the game saves on pause";
    game->world->SetApplicationPaused(false);
    // Ends the first game before another opens the same folder, so the currency found next can
    // have come from the save alone.
    game.reset();
    game.emplace(*content, folder);
    EXPECT_EQ(game->Levels()->Currency(), start + 500);
}

TEST_F(GameConsoleTest, CurrencyRefusesAnythingButOneWholeAmountThatFits) {
    game->Do("currency 100");
    const int before = game->Levels()->Currency();
    // Each answer is compared whole. Among the cases, 12coins shows that the entire argument must
    // be a number and not just its start, and the twenty nines exceed even 64 bits.
    const std::pair<const char*, const char*> refused[] = {
        {"currency", "currency: currency N: give one amount"},
        {"currency 5 6", "currency: currency N: give one amount"},
        {"currency abc", "currency: 'abc' is not a whole number"},
        {"currency 1.5", "currency: '1.5' is not a whole number"},
        {"currency 12coins", "currency: '12coins' is not a whole number"},
        {"currency -5", "currency: -5 is negative; only adding is possible"},
        {"currency 99999999999999999999", "currency: '99999999999999999999' is too large"},
    };
    for (auto [line, answer] : refused) EXPECT_EQ(game->Do(line), answer);
    // The space left up to the 32-bit limit, worked out in 64 bits so that room + 1 cannot
    // overflow. With 140 before, room is 2147483647 - 140 = 2147483507; one more is refused and
    // exactly that much is taken.
    const long long room = std::numeric_limits<std::int32_t>::max() - static_cast<long long>(before);
    EXPECT_EQ(game->Do(fmt::format("currency {}", room + 1)),
              fmt::format("currency: {} more would not fit (at most {} more)", room + 1, room));
    EXPECT_EQ(game->Levels()->Currency(), before) << "a refused line changes nothing";
    EXPECT_EQ(game->Do(fmt::format("currency {}", room)),
              fmt::format("added {} currency: {} now", room, std::numeric_limits<std::int32_t>::max()));
}

TEST_F(GameConsoleTest, SkipPlaysTheNextLevelAndLevelDatFollowsAtOnce) {
    EXPECT_EQ(game->Do("skip"), "skipped level 1: level 2 now");
    EXPECT_EQ(game->State()["level"], 2);
    // Read without a pause in between, so the file must have been written by the skip itself.
    EXPECT_EQ(Saved("level.dat")["CurrentLevelNo"], 2) << "advancing writes level.dat";
    EXPECT_EQ(game->Do("skip now"), "skip: takes no arguments ('now' is one too many)");
    game.reset();
    game.emplace(*content, folder);
    // Still 2 and not 3, which also shows that the refused "skip now" did not advance the level.
    EXPECT_EQ(game->State()["level"], 2);
}

TEST_F(GameConsoleTest, RestartStartsTheLevelAgainFromItsLastSave) {
    game->Do("currency 300");
    // Holds the amount with the 300 included, which the pause then writes. The 1000 added
    // afterwards is in memory alone, so the restart must lose it.
    const int saved = game->Levels()->Currency();
    game->world->SetApplicationPaused(true);
    game->world->SetApplicationPaused(false);
    game->Do("currency 1000");
    game->Do("fail");
    EXPECT_EQ(game->Do("restart"), "level 1 started from its last save");
    game->Tick();
    const nlohmann::json state = game->State();
    EXPECT_EQ(state["level"], 1);
    EXPECT_EQ(state["currency"], saved) << "what was not saved is gone";
    // The level was failed before the restart, so its screen must be gone and the in-game one be
    // there once, not doubled.
    EXPECT_EQ(std::count(state["screens"].begin(), state["screens"].end(), "FailUI"), 0) << state["screens"];
    EXPECT_EQ(std::count(state["screens"].begin(), state["screens"].end(), "IngameUI"), 1) << state["screens"];
}

TEST_F(GameConsoleTest, FailRaisesTheFailEventAndTheFailScreenShows) {
    EXPECT_EQ(game->Do("fail"), "level failed (the fail event was raised)");
    // Half a second of play lets the screens change. The whole list is compared afterwards, so an
    // IngameUI still showing would fail.
    game->Run(0.5);
    EXPECT_EQ(game->State()["screens"], nlohmann::json::array({"FailUI"}));
}

TEST_F(GameConsoleTest, ShakeShakesTheGameplayCameraForItsTimeAndRefusesBadNumbers) {
    CameraManager& cameras = *game->world->FindObjectsOfType<CameraManager>().front();
    engine::PerlinNoise* noise = nullptr;
    // Not every camera has noise; the one that does is taken, and its gain tells whether the
    // picture shakes. Without one the test stops here instead of following a null pointer.
    for (engine::VirtualCamera* camera : game->world->FindObjectsOfType<engine::VirtualCamera>())
        if (camera->Noise()) noise = camera->Noise();
    ASSERT_NE(noise, nullptr);

    EXPECT_EQ(game->Do("shake"), "camera shaking at strength 1 for 0.5 s");
    EXPECT_FLOAT_EQ(cameras.ShakeTimer(), 0.5f);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 1);
    EXPECT_EQ(game->Do("shake 2.5 1.25"), "camera shaking at strength 2.5 for 1.25 s");
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 2.5f);
    // 1.4 s is a little more than the 1.25 s asked for, so the shake must have run out.
    game->Run(1.4);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0) << "the shake ends by itself";

    // The duration range is open at 0 and closed at 60, so 0 is refused just as 100 is. A bad
    // duration refuses the whole line, even when the strength before it is good.
    const std::pair<const char*, const char*> refused[] = {
        {"shake hard", "shake: the strength 'hard' is not a number"},
        {"shake -1", "shake: the strength -1 is negative"},
        {"shake 1 0", "shake: the duration 0 is outside (0, 60] seconds"},
        {"shake 1 100", "shake: the duration 100 is outside (0, 60] seconds"},
        {"shake 1 nan", "shake: the duration 'nan' is not a number"},
        {"shake 1 2 3", "shake: shake [STRENGTH [SECONDS]]: too many arguments"},
    };
    for (auto [line, answer] : refused) EXPECT_EQ(game->Do(line), answer);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0) << "a refused shake does not start";
}

TEST(GameConsoleWithoutALevel, EveryGameCommandSaysSoAndChangesNothing) {
    testing_support::TempFolder folder;
    engine::World world{{.dataFolder = folder.Path()}};
    app::DeveloperConsole console{world};
    for (const char* line : {"restart", "skip", "fail", "shake", "currency 5"})
        EXPECT_EQ(console.Execute(line),
                  std::string(line).substr(0, std::string(line).find(' ')) + ": no level is being played");
}

}  // namespace

namespace {

// The console as the window drives it: SDL's key and text events, read by the window's
// event pump, open it, type a line and submit it; then it is drawn over the game.
class ConsoleInAWindow : public testing_support::HeadlessGl33Test {
protected:
    // SDL copies the event into its queue, so a local one will do. It returns 1 when the event was
    // queued; 0 means that a filter dropped it.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void PushKey(SDL_Scancode scancode, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        Push(e);
        e.type = SDL_KEYUP;
        Push(e);
    }
    static void PushText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event holds a fixed array, so snprintf cuts a longer text to fit and still ends it
        // with a zero.
        std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
        Push(e);
    }
};

TEST_F(ConsoleInAWindow, KeysAndTextFromSdlRunACommandAndTheOpenConsoleIsDrawn) {
    engine::LogCapture quiet;
    testing_support::TempFolder folder;
    auto content = app::LoadPlayContent(std::nullopt);
    PlayedGame game(*content, folder);
    app::DeveloperConsole& console = *game.console;
    std::vector<std::string> submitted;
    console.onSubmit = [&](const std::string& line) { submitted.push_back(line); };
    platform::InputTranslator input({.key = [&](platform::FrontEndKey key) { console.Key(key); },
                                     .text = [&](const std::string& text) { console.Text(text); }});
    const int start = game.Levels()->Currency();

    // The events pushed here wait in SDL's queue until Pump delivers them in order. If this first
    // text were kept, the submitted line would not be the single "currency 50" expected below.
    PushText("currency 5");  // closed: typing goes nowhere
    PushKey(SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE);
    PushText("`");  // the backquote key types its character too
    PushText("currency 50");
    // Takes the 0 off "currency 50", and the next text puts it back, so the amount is right only
    // if the backspace arrived between the two: without it the line would read "currency 500".
    PushKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    PushText("0");
    PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
    input.Pump();

    EXPECT_TRUE(console.IsOpen());
    EXPECT_EQ(submitted, std::vector<std::string>{"currency 50"});
    EXPECT_EQ(game.Levels()->Currency(), start + 50);
    EXPECT_EQ(console.History().back(), fmt::format("added 50 currency: {} now", start + 50));

    const glm::ivec2 size{640, 360};
    platform::Renderer gpu(platform::GraphicsApi::OpenGl33);
    platform::FontCache fonts;
    platform::WorldRenderer renderer(gpu, fonts);
    // Draws the game first and the console over it, then reads the pixels back. The world does not
    // tick between the two calls, so what differs between the images comes from the console.
    auto draw = [&] {
        platform::Framebuffer target(size);
        target.Bind();
        renderer.Draw(*game.world, size);
        console.Draw(gpu.BeginUi(), renderer.Text(), size);
        gpu.EndUi();
        return target.Read();
    };
    const platform::Image open = draw();
    PushKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    input.Pump();
    EXPECT_FALSE(console.IsOpen());
    const platform::Image closed = draw();

    // The console covers the bottom of the screen with a dark panel and its lines of text.
    int darker = 0, bright = 0, inside = 0;
    // Looks at the bottom 60 rows, 60 x 640 = 38400 pixels, so more than 19200 of them have to be
    // darker.
    for (int y = size.y - 60; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x, ++inside) {
            const glm::u8vec4 p = open.At(x, y), q = closed.At(x, y);
            // A pixel counts as darker when its three channels together fall by more than 60: from
            // a sum of 300 to 60 counts, from 300 to 250 does not. The 8-bit channels are added as
            // int, so the sums do not wrap.
            darker += p.x + p.y + p.z + 60 < q.x + q.y + q.z ? 1 : 0;
            // Light text is high in red and green alike, which the dark panel is not.
            bright += p.x > 170 && p.y > 170 ? 1 : 0;
        }
    EXPECT_GT(darker, inside / 2) << "the panel darkens what is behind it";
    EXPECT_GT(bright, 100) << "the typed line and the answers are readable on it";
}

}  // namespace
