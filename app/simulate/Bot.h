// Bot: a player made of code, for the balance report and long runs. It plays through the
// same input path as a person: finger reports into the world (ScriptRunner::Touch, the
// window's path) and taps at the centre of the HUD buttons' screen rectangles; it merges
// by holding a windmill, dragging it onto another of its level as the main camera sees
// them, and lifting. It reads the game's state to decide (the currency, the prices, the
// buttons' state, the windmills' levels and points, the stations) but never calls the
// game to act. A strategy (BotStrategy) picks the moves; the bot's own reaction times come
// from its seed, so a seed, the content and the options give the same run every time.
//
// While it plays it records a LevelRun per level: samples every few seconds, every
// purchase, the milestones (first full station, target currency reached, next level taken)
// and stalls (stretches of at least StallSeconds with nothing affordable, nothing to
// merge and no stage to take).
//
// Depends on: ScriptRunner (Touch, Step), PlayWorld, ScratchFolder, LevelController,
// EntityController, IngameUI, SuccessUI, BuyButton, Charger, Windmill, WindmillPoint,
// engine (World, Camera, UiSystem, RectTransform, Screen).
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "app/scripting/ScriptRunner.h"
#include "app/simulate/BotStrategy.h"
#include "app/simulate/SimulationResult.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace engine {
class AssetDatabase;
class ManualWallClock;
class World;
}  // namespace engine
namespace game {
class BuyButton;
class IngameUI;
class LevelController;
class SuccessUI;
}  // namespace game

namespace simulate {

struct BotOptions {
    std::string strategy = "cheapest";
    // Seeds the world's random numbers and the bot's reaction times.
    std::uint64_t seed = 1;
    // The fixed step of every frame; the run is as fast as the machine allows.
    double dt = 1.0 / 60;
    // A level not done after this much game time is given up (LevelRun::levelDone empty).
    double maxSecondsPerLevel = 3600;
    // The whole run stops after this much game time, in the middle of a level if need be
    // (that level's run has no levelDone); 0: no limit. For long runs over many levels.
    double maxSecondsInAll = 0;
    // Seconds of game time between samples.
    double sampleInterval = 2;
    // Copied into every LevelRun.
    int run = 0;
    // False: the bot never takes the next level and plays on until maxSecondsPerLevel (a
    // long run on one level; the run then has no levelDone).
    bool takeNextLevel = true;
    glm::ivec2 screenSize{1280, 720};
    // When set, every finger report the bot makes is recorded (replayable with run --replay).
    scripting::Recording* recording = nullptr;
};

// Plays levels `firstLevel` to `lastLevel` (level numbers as the HUD shows them, from 1) on
// one world made on the calling thread, on a fresh temporary data folder, and returns a
// LevelRun for each level played, in order. It stops early after a level the bot could
// not finish in maxSecondsPerLevel, or when maxSecondsInAll have passed (that level's run
// has no levelDone).
//
// The run starts at `firstLevel` the way a player arrives there: the game clears a level's
// progress when it is won, so every level starts on its InitialCurrency with no windmills;
// past level 1 the data folder is prepared with level.dat standing at `firstLevel` and the
// tutorials marked as seen. Past the authored levels the repeat level is drawn from the
// seed, as a shuffled pass of the repeat list, as the game draws it. From there on the bot
// takes each next level through the success screen as a player does.
//
// `content` is read only and may be shared by worlds on other threads; the game's types
// must have been registered (app::LoadPlayContent does) before threads start.
// Throws std::invalid_argument for bad levels or options and std::runtime_error when the
// world does not play the level asked for.
std::vector<LevelRun> PlayLevels(const engine::AssetDatabase& content, int firstLevel, int lastLevel,
                                 const BotOptions& options);

// How many levels the content plays in order, and how many it draws from at random after
// them: a world on a scratch folder shows its first level, and its level controller says.
struct LevelCounts {
    int authored = 0;
    int repeat = 0;
};
LevelCounts CountLevels(const engine::AssetDatabase& content);

class Bot {
public:
    // A stall shorter than this is a player thinking, not a stall.
    static constexpr double StallSeconds = 30;
    // How long a finger holds a windmill before dragging it (the game picks it up at 0.3 s).
    static constexpr double HoldSeconds = 0.5;

    // The world plays the game scene (or will within a few frames).
    Bot(engine::World& world, engine::ManualWallClock& clock, BotOptions options);
    ~Bot();

    // Runs frames until the HUD shows a prepared level; throws std::runtime_error after a minute.
    void WaitForLevel();
    // Plays the level shown until the bot has taken the next level (and it shows) or
    // maxSecondsPerLevel have passed.
    LevelRun PlayLevel();

    int LevelNo() const;

private:
    struct Point;
    BotView Look() const;
    void Act(BotMove move);
    bool Tap(game::BuyButton& button, const char* kind);
    void TapAt(glm::vec2 at);
    bool MergeOnePair();
    void TakeStage();
    void Frame();
    void Wait(double seconds);
    void Watch();
    void TakeSample();
    void WatchStall(const BotView& view);
    void CloseStall();
    double LevelTime() const;
    double EarnedPerSecond() const;
    glm::vec2 ButtonCentre(const game::BuyButton& button) const;
    game::LevelController& Levels() const;
    game::IngameUI& Hud() const;

    engine::World& _world;
    // Found once: a search of the world every frame would cost more than the frame.
    mutable engine::Ref<game::LevelController> _levels;
    mutable engine::Ref<game::IngameUI> _hud;
    BotOptions _options;
    std::unique_ptr<BotStrategy> _strategy;
    scripting::ScriptRunner _runner;
    engine::Random _random;

    // The level being played.
    LevelRun _run;
    bool _watching = false;  // from the level's start to the tap on the stage button
    std::int64_t _levelStartFrame = 0;
    long long _lastCurrency = 0;
    long long _earned = 0;
    std::deque<std::pair<double, long long>> _earnedAt;  // (level time, earned) once a second
    double _nextSample = 0;
    std::optional<double> _stallStart;
    double _mergesPausedUntil = 0;
};

}  // namespace simulate
