/*
 * Plays levels of the game by itself and measures how they go. For each level PlayLevel repeats
 * one cycle: Look takes a snapshot of the board, the strategy chooses a move from it, Act performs
 * the move as finger touches through a ScriptRunner, and a random pause follows. Time passes
 * through Frame, which also lets Watch gather earnings, milestones and samples into _run while a
 * level is being watched. PlayLevels sets up the world, writing a save first when it starts beyond
 * level 1, and plays on in that world until a level is left unfinished.
 */
#include "app/simulate/Bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <stdexcept>

#include "app/PlayWorld.h"
#include "app/ScratchFolder.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/HapticsBackend.h"
#include "engine/io/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "game/charging/Charger.h"
#include "game/levels/IncomeSettings.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelFacade.h"
#include "game/levels/WindmillSettings.h"
#include "game/persistence/DataManager.h"
#include "game/persistence/LevelSaveManager.h"
#include "game/screens/BuyButton.h"
#include "game/screens/IngameUI.h"
#include "game/screens/SuccessUI.h"
#include "game/util/Consts.h"
#include "game/windmills/EntityController.h"
#include "game/windmills/Windmill.h"
#include "game/windmills/WindmillPoint.h"
#include "platform/input/RawTouch.h"

using namespace game;

namespace simulate {
namespace {

// Seconds between a player's looks at the screen while waiting, and after a move.
constexpr double ThinkMin = 0.4, ThinkMax = 0.8;
// Also used before the success screen's button is pressed, with half a second added.
constexpr double ReactMin = 0.15, ReactMax = 0.45;
// The income rate is watched over this many seconds.
constexpr double EarnedWindow = 30;
// Frames of a drag from one windmill to the other.
constexpr int DragFrames = 8;
// A drop settles (the merge, or the glide back) within this.
constexpr double SettleSeconds = 0.3;
// Screens come and go with short animations; the bot gives up on one after this.
constexpr double ScreenTimeout = 30;

// Sets neither a frame limit nor a quit callback, so the runner plays a frame on every Step and
// Frame can ignore the result.
scripting::ScriptRunner::Options RunnerOptions(const BotOptions& options) {
    scripting::ScriptRunner::Options runner;
    runner.dt = options.dt;
    runner.source = "bot";
    runner.recording = options.recording;
    return runner;
}

template <class T>
T* Find(engine::World& world) {
    return world.FindObjectOfType<T>();
}

bool Shown(const BaseUI& screen) {
    const engine::RectTransform* panel = screen.ParentPanel();
    // A screen without a panel counts as not shown. The whole hierarchy is tested, so a panel
    // under an inactive parent does not count either.
    return panel && panel->GetGameObject().ActiveInHierarchy();
}

// The first usable button showing on a screen (the success screen's "next level").
engine::Button* ShownButton(const BaseUI& screen) {
    const engine::RectTransform* panel = screen.ParentPanel();
    if (!panel || !panel->GetGameObject().ActiveInHierarchy()) return nullptr;
    // Only the one button this search returns is considered; if it is not usable the result is
    // null.
    engine::Button* button = panel->GetComponentInChildren<engine::Button>();
    return button && button->interactable && button->GetGameObject().ActiveInHierarchy() ? button : nullptr;
}

// Pulses are felt, not part of the game's state: the bot's worlds play none (the desktop
// backend would log every one).
class NoHaptics final : public engine::HapticsBackend {
public:
    void Play(const engine::HapticPulse&) override {}
};

// The log of the bot's thread: warnings and errors to standard error, the chatter dropped.
engine::Log::Sink QuietLog() {
    return [](const engine::LogMessage& m) {
        if (m.level != engine::LogLevel::Info) std::fprintf(stderr, "bot: %s\n", m.text.c_str());
    };
}

// The pair MergeOnePair takes, the lowest level with two: its merged windmill runs one
// level's multiplier faster than each of the two it replaces.
double MergeProductionGain(const std::vector<int>& pointLevels, const game::WindmillSettings& settings) {
    for (int level = 1; level < settings.MaxLevel; ++level) {
        // Empty points stand in the list as 0 and are never counted, since levels start at 1. The
        // top level is left out because it has nothing to merge into.
        if (std::count(pointLevels.begin(), pointLevels.end(), level) < 2) continue;
        double twin = settings.InitialProductionSpeed * settings.ElectricProduction;
        for (int i = 1; i < level; ++i) twin *= settings.ProductionSpeedMultiplierPerLevel;
        // Two twins go and one windmill of twin * multiplier comes. With speed 2, electric
        // production 5 and multiplier 3, a level 2 twin makes 2 * 5 * 3 = 30; the merged one makes
        // 90 in place of 60, a gain of 30 * (3 - 2) = 30. At a multiplier of 2 the gain is 0, and
        // below that it is negative.
        return twin * (settings.ProductionSpeedMultiplierPerLevel - 2);
    }
    return 0;
}

}  // namespace

// The members read _options and not the parameter, which has been moved from by then. The bot
// draws its pauses from a generator of its own, so they take no numbers from the world's.
Bot::Bot(engine::World& world, engine::ManualWallClock& clock, BotOptions options)
    : _world(world),
      _options(std::move(options)),
      _strategy(BotStrategy::Make(_options.strategy)),
      _runner(world, clock, RunnerOptions(_options)),
      _random(_options.seed * 0x9E3779B97F4A7C15ULL + 0xB07) {
    // The checks are written as negated conditions so that NaN, which fails every comparison, is
    // refused as well.
    if (!(_options.dt > 0 && _options.dt <= 1))
        throw std::invalid_argument(fmt::format("bot: dt {} is not in (0, 1] seconds", _options.dt));
    if (!(_options.sampleInterval > 0)) throw std::invalid_argument("bot: the sample interval must be above 0 seconds");
    if (!(_options.maxSecondsPerLevel > 0))
        throw std::invalid_argument("bot: the time per level must be above 0 seconds");
    if (!(_options.maxSecondsInAll >= 0)) throw std::invalid_argument("bot: the time in all must be 0 (none) or above");
    engine::Screen::SetSize(_world, _options.screenSize);
    _world.Get<engine::Haptics>().UseBackend<NoHaptics>();
}

Bot::~Bot() = default;

LevelController& Bot::Levels() const {
    // The scene is searched only while the cached reference is empty, as this is called several
    // times a frame.
    if (!_levels) _levels = _world.FindObjectOfType<LevelController>();
    LevelController* levels = _levels.Get();
    // Checked on every call, so callers can use LevelFacade() without testing it.
    if (!levels || !levels->LevelFacade()) throw std::runtime_error("bot: the world plays no level");
    return *levels;
}

IngameUI& Bot::Hud() const {
    if (!_hud) _hud = _world.FindObjectOfType<IngameUI>();
    IngameUI* hud = _hud.Get();
    if (!hud) throw std::runtime_error("bot: the world has no HUD (IngameUI)");
    return *hud;
}

int Bot::LevelNo() const { return Levels().CurrentLevelNo(); }

void Bot::Frame() {
    _runner.Step();
    // Set again after every tick, so that Watch and the next touch work with the size from the
    // options.
    engine::Screen::SetSize(_world, _options.screenSize);
    // Runs after the tick and so sees its result. A frame played by calling the runner directly
    // would be missing from the statistics.
    if (_watching) Watch();
}

void Bot::Wait(double seconds) {
    // Rounds up to whole frames with a small tolerance: 0.3 s at 1/60 s is 18 frames, even if the
    // division lands just above 18.
    const auto frames = static_cast<std::int64_t>(std::ceil(seconds / _options.dt - 1e-9));
    for (std::int64_t i = 0; i < frames; ++i) Frame();
}

void Bot::WaitForLevel() {
    for (double waited = 0; waited < 60; waited += _options.dt) {
        // Searches with Find because Levels() and Hud() throw while the scene is still loading.
        const LevelController* levels = Find<LevelController>(_world);
        const IngameUI* hud = Find<IngameUI>(_world);
        if (levels && levels->LevelFacade() && hud && Shown(*hud)) return;
        Frame();
    }
    throw std::runtime_error("bot: no level showed within a minute of game time");
}

// Computed from a frame count and not by adding up steps, so no rounding error builds up over a
// long level.
double Bot::LevelTime() const { return static_cast<double>(_runner.Frames() - _levelStartFrame) * _options.dt; }

// --- watching -----------------------------------------------------------------------------

void Bot::Watch() {
    const LevelController& levels = Levels();
    const long long currency = levels.Currency();
    // Only rises count as earnings, while the baseline below follows drops too. Currency going
    // 100, 130, 50, 60 earns 30 + 10 = 40.
    if (currency > _lastCurrency) _earned += currency - _lastCurrency;
    _lastCurrency = currency;
    const double t = LevelTime();
    if (_earnedAt.empty() || t - _earnedAt.back().first >= 1) {
        // One entry a second at most. Old entries are dropped only while the second one is itself
        // at least 30 s old, so the front still spans the whole window: at 31 s with entries at 0,
        // 1, 2 and so on, the entry at 0 goes and the one at 1 stays.
        _earnedAt.emplace_back(t, _earned);
        while (_earnedAt.size() > 2 && t - _earnedAt[1].first >= EarnedWindow) _earnedAt.pop_front();
    }
    // The time of the first full station is kept; later frames skip the search.
    if (!_run.firstFullStation)
        for (const auto& charger : levels.LevelFacade()->Chargers)
            if (charger && charger->IsReachedCapacity()) {
                _run.firstFullStation = t;
                break;
            }
    // Marks the first time the target is held; spending below it afterwards does not clear the
    // mark.
    if (!_run.targetReached && currency >= levels.CurrentLevelSettings().TargetCurrency) _run.targetReached = t;
    // The tolerance catches a frame whose computed time falls a hair short of the sample time.
    if (t + 1e-9 >= _nextSample) {
        TakeSample();
        // Advances from the planned time and not from the current one, so samples do not drift by
        // a fraction of a frame each time.
        _nextSample += _options.sampleInterval;
    }
}

void Bot::TakeSample() {
    const LevelController& levels = Levels();
    Sample sample{LevelTime(), levels.Currency(), 0, {}};
    double stored = 0, capacity = 0;
    for (const auto& charger : levels.LevelFacade()->Chargers) {
        if (!charger) continue;
        // Capped at the capacity, so an overfull station cannot make up for an emptier one.
        stored += std::min(charger->ChargedAmount(), charger->ChargeCapacity());
        capacity += charger->ChargeCapacity();
    }
    // With no stations, or none with capacity, the fill is 0 and nothing is divided by zero.
    sample.stationFill = capacity > 0 ? stored / capacity : 0;
    sample.windmillsByLevel.assign(static_cast<std::size_t>(std::max(1, levels.WindmillSettings().MaxLevel)), 0);
    for (const auto& windmill : levels.EntityController().Windmills()) {
        if (!windmill) continue;
        // Levels below 1 are counted as 1, which keeps the index below from wrapping around.
        const auto level = static_cast<std::size_t>(std::max(1, windmill->Level()));
        if (level > sample.windmillsByLevel.size()) sample.windmillsByLevel.resize(level, 0);
        // Slot 0 holds level 1: windmills of levels 1, 1 and 3 with a maximum of 4 give {2, 0, 1,
        // 0}.
        ++sample.windmillsByLevel[level - 1];
    }
    _run.samples.push_back(std::move(sample));
}

double Bot::EarnedPerSecond() const {
    // A rate needs two entries to span some time; until then it reads 0.
    if (_earnedAt.size() < 2) return 0;
    const auto& [from, earnedThen] = _earnedAt.front();
    const double span = LevelTime() - from;
    // Spans under 5 s also read 0, as one payment would swing the rate too far. With 200 earned by
    // second 10 and 500 by second 40, the rate is 300 / 30 = 10.
    return span >= 5 ? static_cast<double>(_earned - earnedThen) / span : 0;
}

BotView Bot::Look() const {
    const LevelController& levels = Levels();
    const EntityController& entities = levels.EntityController();
    const IngameUI& hud = Hud();
    BotView v;
    v.time = LevelTime();
    v.currency = levels.Currency();
    v.targetCurrency = levels.CurrentLevelSettings().TargetCurrency;
    const BuyButton* windmill = hud.WindmillBuyButton();
    const BuyButton* income = hud.IncomeBuyButton();
    const BuyButton* stage = hud.StageBuyButton();
    // A button has to exist, be visible and accept clicks. The strategy sees only the combined
    // answer, with the price beside it.
    v.windmillUsable = windmill && windmill->GetGameObject().ActiveInHierarchy() && windmill->IsInteractable();
    v.windmillPrice = entities.WindmillCost();
    v.incomeUsable = income && income->GetGameObject().ActiveInHierarchy() && income->IsInteractable();
    v.incomePrice = levels.IncomeCost();
    v.stageShown = stage && stage->GetGameObject().ActiveInHierarchy() && stage->IsInteractable();
    v.chargeIncome = levels.GetChargeIncome();
    const game::IncomeSettings& incomeSettings = levels.IncomeSettings();
    // Multiplied as float and cut to a whole number: an income of 5 with a multiplier of 1.5 gives
    // 7.
    v.nextChargeIncome = static_cast<long long>(static_cast<float>(v.chargeIncome) * incomeSettings.IncomeMultiplier);
    const game::WindmillSettings& windmillSettings = levels.WindmillSettings();
    v.maxWindmillLevel = windmillSettings.MaxLevel;
    for (const auto& point : levels.LevelFacade()->WindmillPoints) {
        const Windmill* standing = point ? point->Windmill.Get() : nullptr;
        // Empty or missing points are entered as 0 and not left out, so the list has one entry per
        // point.
        v.pointLevels.push_back(standing ? standing->Level() : 0);
    }
    // A merge that did not take: look again a little later rather than drag in a loop.
    if (v.time < _mergesPausedUntil) v.maxWindmillLevel = 0;
    for (const auto& w : entities.Windmills())
        if (w) v.production += w->NormalProductionSpeed() * windmillSettings.ElectricProduction;
    // Speed times electric production, the same measure as `production` above, so a strategy can
    // compare the two.
    v.newWindmillProduction = windmillSettings.InitialProductionSpeed * windmillSettings.ElectricProduction;
    v.mergeProductionGain = MergeProductionGain(v.pointLevels, windmillSettings);
    for (const auto& charger : levels.LevelFacade()->Chargers) {
        if (!charger) continue;
        ++v.stations;
        if (charger->IsReachedCapacity()) ++v.fullStations;
    }
    v.earnedPerSecond = EarnedPerSecond();
    return v;
}

// --- acting -------------------------------------------------------------------------------

glm::vec2 Bot::ButtonCentre(const BuyButton& button) const {
    const auto* rect = button.GetGameObject().GetComponent<engine::RectTransform>();
    if (!rect)
        throw std::runtime_error(fmt::format("bot: button '{}' has no RectTransform", button.GetGameObject().Name()));
    return rect->ScreenRect(_world.Get<engine::UiSystem>().ScreenSize()).Center();
}

// A press, one frame, a release, one frame: the button sees a whole click.
void Bot::TapAt(glm::vec2 at) {
    _runner.Touch({platform::RawTouch::Down, 0, at.x, at.y});
    Frame();
    _runner.Touch({platform::RawTouch::Up, 0, at.x, at.y});
    Frame();
}

bool Bot::Tap(BuyButton& button, const char* kind) {
    // A purchase is recognised by the currency falling across the tap, not by any answer from the
    // button.
    const long long before = Levels().Currency();
    const double t = LevelTime();
    TapAt(ButtonCentre(button));
    // The click spends at the release; what the cars paid in the two frames is small and uncounted.
    const long long after = Levels().Currency();
    _lastCurrency = after;
    if (after >= before) return false;
    // The recorded cost is the net drop: from 500, a price of 120 with 3 paid in meanwhile leaves
    // 383 and is stored as 117. The time is the one before the press.
    _run.purchases.push_back({t, kind, before - after});
    return true;
}

bool Bot::MergeOnePair() {
    const LevelController& levels = Levels();
    const int maxLevel = levels.WindmillSettings().MaxLevel;
    // The lowest level that has a pair, its first two windmills in point order.
    const Windmill* from = nullptr;
    const Windmill* onto = nullptr;
    // The search ends at the first level where `from` is set. With point levels 2, 1, 2, 1 it
    // stops at level 1.
    for (int level = 1; level < maxLevel && !from; ++level) {
        const Windmill* first = nullptr;
        for (const auto& point : levels.LevelFacade()->WindmillPoints) {
            const Windmill* w = point ? point->Windmill.Get() : nullptr;
            if (!w || w->Level() != level) continue;
            if (!first) {
                first = w;
            } else {
                // The first of the pair stays where it is and the second is dragged onto it; in
                // that example the fourth point's windmill goes to the second point.
                onto = first;
                from = w;
                break;
            }
        }
    }
    if (!from) return false;
    const engine::Camera* camera = engine::Camera::Main(_world);
    if (!camera) throw std::runtime_error("bot: no main camera to see the windmills through");
    // Both ends of the drag are worked out before the press, so the path stays fixed while the
    // windmill is carried.
    const glm::vec2 a(camera->WorldToScreenPoint(from->GetTransform().Position()));
    const glm::vec2 b(camera->WorldToScreenPoint(onto->GetTransform().Position()));
    // Remembered before the drag, because a shorter windmill list is the sign that a merge took
    // place.
    const std::size_t count = levels.EntityController().Windmills().size();

    _runner.Touch({platform::RawTouch::Down, 0, a.x, a.y});
    // The finger rests on the windmill before it starts to move.
    Wait(HoldSeconds);
    for (int step = 1; step <= DragFrames; ++step) {
        // Runs from 1 to DragFrames, so the fourth of eight steps is halfway and the last is
        // exactly `b`.
        const glm::vec2 at = a + (b - a) * (static_cast<float>(step) / DragFrames);
        _runner.Touch({platform::RawTouch::Move, 0, at.x, at.y});
        Frame();
    }
    // One more frame with the finger at rest over the other windmill before it lets go.
    Frame();
    _runner.Touch({platform::RawTouch::Up, 0, b.x, b.y});
    Wait(SettleSeconds);
    const bool merged = Levels().EntityController().Windmills().size() < count;
    // A drag that merged nothing makes Look report a top level of 0 for five seconds, so that the
    // strategy turns to something else.
    if (merged)
        ++_run.merges;
    else
        _mergesPausedUntil = LevelTime() + 5;
    return merged;
}

// A missing button turns the move into nothing, and the outcome of a tap or a merge is not passed
// on: the next Look shows what changed.
void Bot::Act(BotMove move) {
    IngameUI& hud = Hud();
    switch (move) {
        case BotMove::Merge:
            MergeOnePair();
            break;
        case BotMove::BuyWindmill:
            if (BuyButton* button = hud.WindmillBuyButton()) Tap(*button, "windmill");
            break;
        case BotMove::BuyIncome:
            if (BuyButton* button = hud.IncomeBuyButton()) Tap(*button, "income");
            break;
        case BotMove::Wait:
            break;
    }
}

void Bot::TakeStage() {
    // Dereferenced below without a check: call this only right after a Look that reported
    // stageShown, with no frame in between.
    BuyButton* stage = Hud().StageBuyButton();
    const int level = LevelNo();
    // Taken before the tap, so the level's finishing time leaves out the success screen and its
    // animation.
    const double t = LevelTime();
    // Must come before the tap, as this is the level's closing sample and the board is reset by
    // the win.
    TakeSample();
    _watching = false;  // the win resets the board: what follows is no longer this level's
    TapAt(ButtonCentre(*stage));
    SuccessUI* success = Find<SuccessUI>(_world);
    if (!success) throw std::runtime_error(fmt::format("bot: level {}: the game has no success screen", level));
    double waited = 0;
    // Waits for a usable button and not just for the panel, since the button is what gets pressed
    // next.
    for (; waited < ScreenTimeout && !ShownButton(*success); waited += _options.dt) Frame();
    if (!ShownButton(*success))
        throw std::runtime_error(fmt::format("bot: level {}: the stage button showed no success screen", level));
    // Set only once the success screen has appeared; PlayLevel and PlayLevels take it as the sign
    // that the level was won.
    _run.levelDone = t;
    _run.purchases.push_back({t, "level", 0});
    // Comes to between 0.65 and 0.95 seconds.
    Wait(_random.Range(static_cast<float>(ReactMin), static_cast<float>(ReactMax)) + 0.5);
    // Looked up again because frames have passed since the last check and the button may have
    // gone.
    engine::Button* next = ShownButton(*success);
    const auto* rect = next ? next->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) throw std::runtime_error(fmt::format("bot: level {}: the success screen's button went away", level));
    const glm::vec2 at = rect->ScreenRect(_world.Get<engine::UiSystem>().ScreenSize()).Center();
    const int levelNo = _run.levelNo;
    TapAt(at);
    for (waited = 0; waited < ScreenTimeout; waited += _options.dt) {
        const LevelController* levels = Find<LevelController>(_world);
        // The new level is there once the number has changed, its facade exists and the HUD is
        // visible; until then frames are played, up to the timeout.
        if (levels && levels->LevelFacade() && levels->CurrentLevelNo() != levelNo && Shown(Hud())) break;
        Frame();
    }
    if (LevelNo() == levelNo)
        throw std::runtime_error(fmt::format("bot: level {}: the success screen's button led to no next level", level));
}

// --- stalls -------------------------------------------------------------------------------

void Bot::WatchStall(const BotView& view) {
    if (view.NothingToDo()) {
        // Later looks with nothing to do leave the start alone, so one stall covers the whole
        // stretch.
        if (!_stallStart) _stallStart = view.time;
    } else {
        CloseStall();
    }
}

void Bot::CloseStall() {
    if (!_stallStart) return;
    // Measured up to now, when something to do has turned up or the level ends. Stretches shorter
    // than StallSeconds are dropped.
    const double duration = LevelTime() - *_stallStart;
    if (duration >= StallSeconds) _run.stalls.push_back({*_stallStart, duration});
    _stallStart.reset();
}

// --- a level ------------------------------------------------------------------------------

LevelRun Bot::PlayLevel() {
    WaitForLevel();
    _run = LevelRun{};
    _run.levelNo = LevelNo();
    _run.settings = Levels().CurrentLevelSettings().Path();
    _run.run = _options.run;
    _run.strategy = _options.strategy;
    // LevelTime counts from here, so this has to be set before the first sample is taken.
    _levelStartFrame = _runner.Frames();
    // Currency carried into the level becomes the baseline; otherwise the first Watch would count
    // it as earned.
    _lastCurrency = Levels().Currency();
    _earned = 0;
    _earnedAt.clear();
    _nextSample = 0;
    _stallStart.reset();
    _mergesPausedUntil = 0;
    // The sample at time 0 is taken by hand and Watch continues one interval later: an interval of
    // 10 gives samples at 0, 10, 20 and so on.
    TakeSample();
    _nextSample = _options.sampleInterval;
    // Switched on last, once the baselines above are in place.
    _watching = true;

    // The first limit counts from the start of this level, the second from the runner's first
    // frame and so across all levels played; 0 turns the second off.
    auto inTime = [&] {
        return LevelTime() < _options.maxSecondsPerLevel &&
               (_options.maxSecondsInAll <= 0 ||
                static_cast<double>(_runner.Frames()) * _options.dt < _options.maxSecondsInAll);
    };
    while (inTime()) {
        const BotView view = Look();
        WatchStall(view);
        // Moving on comes before the strategy's choice: once the stage button can be used, no
        // further purchase or merge is made.
        if (view.stageShown && _options.takeNextLevel) {
            // The stall has to be closed while the level's time still runs, before the success
            // screen adds to it.
            CloseStall();
            TakeStage();
            break;
        }
        const BotMove move = _strategy->Choose(view);
        Act(move);
        const bool moved = move != BotMove::Wait;
        Wait(moved ? _random.Range(static_cast<float>(ReactMin), static_cast<float>(ReactMax))
                   : _random.Range(static_cast<float>(ThinkMin), static_cast<float>(ThinkMax)));
    }
    // A won level got its closing sample in TakeStage; one that ran out of time gets it here.
    if (!_run.levelDone) {
        CloseStall();
        TakeSample();
    }
    _watching = false;
    // The result is moved out and _run is replaced, so nothing of this level is left in it.
    LevelRun done = std::move(_run);
    _run = LevelRun{};
    return done;
}

// --- a run --------------------------------------------------------------------------------

LevelCounts CountLevels(const engine::AssetDatabase& content) {
    constexpr double dt = 1.0 / 60;
    app::ScratchFolder folder;
    engine::ManualWallClock clock;
    // A throwaway world with a folder of its own, so what it saves stays apart from the run being
    // prepared.
    auto world = app::MakePlayWorld(content, engine::WorldOptions{1, folder.Path(), &clock});
    for (double waited = 0; waited < 60; waited += dt) {
        // The counts are read only once the level's facade exists, and this is tested before each
        // tick.
        if (const auto* levels = world->FindObjectOfType<LevelController>(); levels && levels->LevelFacade()) {
            LevelCounts counts{levels->AuthoredLevelCount(), levels->RepeatLevelCount()};
            world->Quit();
            return counts;
        }
        world->Tick(dt);
    }
    throw std::runtime_error("bot: the content's game scene prepared no level within a minute");
}

namespace {

// level.dat standing at `levelNo` and the tutorials seen, as after winning the level before.
void PrepareSave(const engine::AssetDatabase& content, const std::filesystem::path& folder,
                 const engine::ManualWallClock& clock, int levelNo, const BotOptions& options) {
    // The counts decide whether the level is an authored one or belongs to the repeating part.
    const LevelCounts counts = CountLevels(content);
    engine::Preferences prefs(folder);
    prefs.SetInt(DataManager::FirstSessionKey, 0);
    prefs.SetInt(IngameUI::BuyTutorialKey, 1);
    prefs.SetInt(EntityController::MergeTutorialKey, 1);

    LevelSaveManager levels;
    levels.SetLocation({folder, &clock});
    levels.Init(Consts::FileNames::LEVELDATA);
    levels.SetCurrentLevelNo(levelNo, false);
    if (levelNo <= counts.authored) {
        // Numbers start at 1 and indices at 0, so level 3 is index 2. No repeat pass is under way
        // yet.
        levels.SetCurrentLevelIndex(levelNo - 1, false);
        levels.SetLevelIndicesToRepeat({}, false);
    } else {
        // A fresh shuffled pass of the repeat list, its first level being played.
        engine::Random random(options.seed ^ 0x5EED5EEDULL);
        // Holds the indices 0 to repeat - 1; a negative count is treated as 0 and gives an empty
        // pass.
        std::vector<std::int32_t> pass(static_cast<std::size_t>(std::max(counts.repeat, 0)));
        std::iota(pass.begin(), pass.end(), 0);
        // A Fisher-Yates shuffle from the back, with a seed taken from the options, so equal
        // options give an equal order.
        for (int i = counts.repeat - 1; i > 0; --i)
            std::swap(pass[static_cast<std::size_t>(i)], pass[static_cast<std::size_t>(random.Range(0, i + 1))]);
        // The front of the pass is the level being played and the rest is still to come: {2, 0, 1}
        // gives index 2 with {0, 1} left. An empty pass falls back to index 0.
        levels.SetCurrentLevelIndex(pass.empty() ? 0 : pass.front(), false);
        // Taken out so that the current level does not come up again in the same pass.
        if (!pass.empty()) pass.erase(pass.begin());
        levels.SetLevelIndicesToRepeat(std::move(pass), false);
    }
    levels.SaveData();
}

}  // namespace

std::vector<LevelRun> PlayLevels(const engine::AssetDatabase& content, int firstLevel, int lastLevel,
                                 const BotOptions& options) {
    if (firstLevel < 1 || lastLevel < firstLevel)
        throw std::invalid_argument(
            fmt::format("bot: levels {}-{}: expected 1 <= first <= last", firstLevel, lastLevel));
    BotStrategy::Make(options.strategy);  // a bad name fails before any world is made
    engine::ScopedLogSink log(QuietLog());
    // The folder and the clock are declared before the world, which uses both, so they are
    // destroyed after it even when an exception is thrown.
    app::ScratchFolder folder;
    engine::ManualWallClock clock;
    // Has to be done before the world is made, as the game starts from what it finds in this
    // folder.
    if (firstLevel > 1) PrepareSave(content, folder.Path(), clock, firstLevel, options);

    auto world = app::MakePlayWorld(content, engine::WorldOptions{options.seed, folder.Path(), &clock});
    app::ConnectFingersToUi(*world);
    std::vector<LevelRun> runs;
    {
        // The bot refers to the world and the clock, so its scope closes before the world quits
        // and is destroyed.
        Bot bot(*world, clock, options);
        bot.WaitForLevel();
        // Confirms that the game really started from the prepared save, so results are not filed
        // under the wrong level.
        if (bot.LevelNo() != firstLevel)
            throw std::runtime_error(
                fmt::format("bot: asked for level {}, the game shows level {}", firstLevel, bot.LevelNo()));
        for (int level = firstLevel; level <= lastLevel; ++level) {
            runs.push_back(bot.PlayLevel());
            // Without a win the game stays on this level, so playing on would only repeat it. The
            // unfinished level is still returned, as the last entry; with takeNextLevel off, that
            // is the first one.
            if (!runs.back().levelDone) break;
        }
    }
    world->Quit();
    world.reset();
    return runs;
}

}  // namespace simulate
