/*
 * Plays one long-lived world with the bot until the asked game time has passed, and records
 * frames, levels, memory and log messages on the way. The log sink, scratch folder and clock are
 * declared before the world that runs on them, so they outlive it. The bot, which works on the
 * world, goes out of scope before the world quits and is destroyed.
 */
#include "app/simulate/Soak.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

#include "app/PlayWorld.h"
#include "app/ScratchFolder.h"
#include "app/simulate/Bot.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace simulate {
namespace {

// Keeps warnings and errors, counts the rest; nothing reaches standard error.
engine::Log::Sink LogWatch(SoakResult& result) {
    // Holds the result by reference, so the sink must be gone before the result is; the inner
    // block in Soak sees to that.
    return [&result](const engine::LogMessage& m) {
        if (m.level == engine::LogLevel::Info)
            ++result.infoMessages;
        else
            result.warnings.push_back((m.level == engine::LogLevel::Warning ? "warning: " : "error: ") + m.text);
    };
}

}  // namespace

// The second field of statm is the resident size in pages, and the first is read only to get past
// it. With 4096-byte pages, 2500 pages give 10240000 bytes.
long long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    if (!(statm >> size >> resident)) throw std::runtime_error("/proc/self/statm: cannot be read");
    return resident * ::sysconf(_SC_PAGESIZE);
}

SoakResult Soak(const engine::AssetDatabase& content, const SoakOptions& options) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(options.gameHours > 0)) throw std::invalid_argument("soak: the game hours must be above 0");
    SoakResult result;
    const auto wallStart = std::chrono::steady_clock::now();
    auto read = [&] { return MemoryReading{options.liveBytes ? options.liveBytes() : 0, ResidentBytes()}; };
    {
        engine::ScopedLogSink log(LogWatch(result));
        app::ScratchFolder folder;
        engine::ManualWallClock clock;
        auto world = app::MakePlayWorld(content, engine::WorldOptions{options.seed, folder.Path(), &clock});
        app::ConnectFingersToUi(*world);
        BotOptions botOptions;
        botOptions.strategy = options.strategy;
        botOptions.seed = options.seed;
        botOptions.dt = options.dt;
        botOptions.maxSecondsPerLevel = options.secondsPerStretch;
        {
            Bot bot(*world, clock, botOptions);
            bot.WaitForLevel();
            result.firstLevelNo = bot.LevelNo();
            const double end = options.gameHours * 3600;
            // The time is tested between stretches only, so the last PlayLevel can run past the
            // end. A stretch that ends without finishing the level adds nothing to levelsDone, and
            // the loop plays on.
            while (world->GetTime().TimeAsDouble() < end) {
                const LevelRun run = bot.PlayLevel();
                if (run.levelDone) {
                    ++result.levelsDone;
                    // Away from the game for a moment: it saves, and comes back.
                    world->SetApplicationPaused(true);
                    world->SetApplicationPaused(false);
                    if (result.levelsDone == 1) result.afterFirstLevel = read();
                }
            }
            result.lastLevelNo = bot.LevelNo();
            result.frames = world->GetTime().FrameCount();
            result.gameSeconds = world->GetTime().TimeAsDouble();
            // With no level finished there was no earlier reading, so the baseline is taken here,
            // right beside the final one.
            if (result.levelsDone == 0) result.afterFirstLevel = read();
            result.atEnd = read();
        }
        world->Quit();
        world.reset();
    }
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

}  // namespace simulate
