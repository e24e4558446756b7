/*
 * Adds commands that act on the level being played, the player's volumes and the data folder's
 * file access. A handler is a plain function that checks its input, acts through the game's
 * controller, events or preferences, and returns its answer as text. The handlers refuse bad input
 * by throwing before they change anything. Registration binds the world to them; the disk command
 * also keeps an object between calls.
 */
#include "app/GameConsoleCommands.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/RealChars.h"
#include "engine/core/World.h"
#include "engine/debug/ConsoleCommands.h"
#include "engine/io/FaultyFileSystem.h"
#include "engine/io/Preferences.h"
#include "game/frame/EventManager.h"
#include "game/levels/LevelController.h"
#include "game/util/Consts.h"

using namespace game;

namespace app {
namespace {

using Args = std::vector<std::string>;

// Both defaults must pass Shake's checks: its error texts read args[0] and args[1], which exist
// only if the bad value was typed.
constexpr float kShakeStrength = 1.0f;
constexpr float kShakeSeconds = 0.5f;
constexpr float kLongestShake = 60.0f;

// The controller of the level being played; a command answers with the exception's text.
LevelController& PlayedLevel(engine::World& world) {
    // A controller without a LevelFacade is passed over; if several qualify, the first one found
    // is taken.
    for (LevelController* levels : world.FindObjectsOfType<LevelController>())
        if (levels->LevelFacade()) return *levels;
    throw std::runtime_error("no level is being played");
}

void NoArguments(const Args& args) {
    if (!args.empty()) throw std::invalid_argument(fmt::format("takes no arguments ('{}' is one too many)", args[0]));
}

float Number(const std::string& text, const char* what) {
    float value = 0;
    auto [end, error] = engine::RealFromChars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: in '1.5x' the x is left over, so it is refused rather than
    // read as 1.5. Infinities and NaN are refused too.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw std::invalid_argument(fmt::format("the {} '{}' is not a number", what, text));
    return value;
}

std::string Restart(engine::World& world, const Args& args) {
    NoArguments(args);
    LevelController& levels = PlayedLevel(world);
    levels.RestartLevel();
    // The number is read after the restart, because following a success the restart begins the
    // next level.
    return fmt::format("level {} started from its last save", levels.CurrentLevelNo());
}

std::string Skip(engine::World& world, const Args& args) {
    NoArguments(args);
    LevelController& levels = PlayedLevel(world);
    const int from = levels.CurrentLevelNo();
    levels.SkipLevel();
    return fmt::format("skipped level {}: level {} now", from, levels.CurrentLevelNo());
}

std::string Fail(engine::World& world, const Args& args) {
    NoArguments(args);
    // Called for its exception alone, so that no event is raised while no level is played.
    PlayedLevel(world);
    EventManager::LevelFailEvent.Raise();
    return "level failed (the fail event was raised)";
}

std::string Shake(engine::World& world, const Args& args) {
    if (args.size() > 2) throw std::invalid_argument("shake [STRENGTH [SECONDS]]: too many arguments");
    PlayedLevel(world);
    ShakeCameraData shake{kShakeStrength, kShakeSeconds};
    if (!args.empty()) shake.Intensity = Number(args[0], "strength");
    if (args.size() >= 2) shake.Time = Number(args[1], "duration");
    if (shake.Intensity < 0) throw std::invalid_argument(fmt::format("the strength {} is negative", args[0]));
    // A shake of no time never stops by itself, so only positive durations are taken.
    if (!(shake.Time > 0 && shake.Time <= kLongestShake))
        throw std::invalid_argument(fmt::format("the duration {} is outside (0, {}] seconds", args[1], kLongestShake));
    EventManager::ShakeCameraEvent.Raise(shake);
    return fmt::format("camera shaking at strength {} for {} s", shake.Intensity, shake.Time);
}

std::string Currency(engine::World& world, const Args& args) {
    if (args.size() != 1) throw std::invalid_argument("currency N: give one amount");
    const std::string& text = args[0];
    long long amount = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    // Tested ahead of the general case: digits beyond long long also set an error, and would
    // otherwise be called 'not a whole number'.
    if (error == std::errc::result_out_of_range) throw std::invalid_argument(fmt::format("'{}' is too large", text));
    // std::from_chars takes no leading plus or space, and in '1.5' it stops at the point, so these
    // are all refused.
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(fmt::format("'{}' is not a whole number", text));
    if (amount < 0) throw std::invalid_argument(fmt::format("{} is negative; only adding is possible", text));
    LevelController& levels = PlayedLevel(world);
    // The new total has to fit 32 bits. With 2147483000 held, room is 647, so 648 is refused.
    // Working in long long keeps the subtraction itself from overflowing.
    const long long room = std::numeric_limits<std::int32_t>::max() - static_cast<long long>(levels.Currency());
    if (amount > room) throw std::invalid_argument(fmt::format("{} more would not fit (at most {} more)", text, room));
    levels.AddCurrency(static_cast<std::int32_t>(amount));
    return fmt::format("added {} currency: {} now", amount, levels.Currency());
}

// The data folder's files fail from now on as a troubled disk's would (saves, preferences).
std::string Disk(engine::World& world, const Args& args, std::shared_ptr<engine::FaultyFileSystem>& disk) {
    engine::DiskFault fault = engine::DiskFault::None;
    if (args.size() != 1 || !engine::FaultyFileSystem::Parse(args[0], fault))
        throw std::invalid_argument("disk full|short-write|read-only|sync|rename|ok: give one of these");
    if (world.DataFolderPath().empty()) throw std::runtime_error("this world keeps no files");
    // Made on first use and kept in the caller's slot, since FileSystem::Use gets a raw pointer
    // and the object has to outlive this call. Later commands change the fault on the same object.
    if (!disk) disk = std::make_shared<engine::FaultyFileSystem>(world.DataFolderPath());
    disk->SetFault(fault);
    engine::FileSystem::Use(fault == engine::DiskFault::None ? nullptr : disk.get());
    return fault == engine::DiskFault::None ? "the data folder's disk works again"
                                            : "the data folder's disk now fails: " + args[0];
}

// The player's volume settings, as the settings screen keeps them (0 to 100).
std::string Volume(engine::World& world, const Args& args) {
    if (args.empty() || args.size() > 2 || (args[0] != "music" && args[0] != "effects"))
        throw std::invalid_argument("volume music|effects [0-100]: name the bus, and the new volume to set it");
    const char* key = args[0] == "music" ? Consts::PrefKeys::MUSIC_VOLUME : Consts::PrefKeys::EFFECTS_VOLUME;
    engine::Preferences& prefs = world.Prefs();
    if (args.size() == 2) {
        int volume = -1;
        const std::string& text = args[1];
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), volume);
        if (error != std::errc() || end != text.data() + text.size() || volume < 0 || volume > 100)
            throw std::invalid_argument(fmt::format("the volume '{}' is not a whole number from 0 to 100", text));
        prefs.SetInt(key, volume);
    }
    // Read back from the preferences, so one line answers both forms; a volume that was never set
    // shows as 100.
    return fmt::format("{} volume {}", args[0], prefs.GetInt(key, 100));
}

}  // namespace

void RegisterGameConsoleCommands(engine::World& world) {
    auto& commands = world.Get<engine::ConsoleCommands>();
    // Wraps a handler in the one-argument form used for registering. The result holds the function
    // pointer by value and refers to the world itself, so it stays usable after this helper is
    // gone, as long as the world exists.
    auto on = [&world](std::string (*command)(engine::World&, const Args&)) {
        return [&world, command](const Args& args) { return command(world, args); };
    };
    commands.Register("restart", "restart: starts the level again from its last save (after a success: the next level)",
                      on(Restart));
    commands.Register("skip", "skip: leaves the level and plays the next one", on(Skip));
    commands.Register("fail", "fail: raises the level's fail event (the fail screen)", on(Fail));
    commands.Register("shake",
                      fmt::format("shake [STRENGTH [SECONDS]]: shakes the gameplay camera (default {} for {} s)",
                                  kShakeStrength, kShakeSeconds),
                      on(Shake));
    commands.Register("currency", "currency N: adds N (a whole number, at least 0) to the currency", on(Currency));
    // The outer pointer is made once, at registration, and copies of the lambda share it. A
    // non-mutable lambda cannot reassign its own captures, so the extra level lets Disk fill in
    // the inner pointer.
    commands.Register("disk",
                      "disk full|short-write|read-only|sync|rename|ok: makes the data folder's saves fail that way",
                      [&world, disk = std::make_shared<std::shared_ptr<engine::FaultyFileSystem>>()](const Args& args) {
                          return Disk(world, args, *disk);
                      });
    commands.Register("volume", "volume music|effects [0-100]: shows or sets a volume (kept in the preferences)",
                      on(Volume));
}

}  // namespace app
