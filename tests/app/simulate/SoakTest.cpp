/*
 * Lets the bot play the game's own content for a set number of game hours and checks what the soak
 * reports. Both tests pass a liveBytes callback, which Soak calls after the first level and at the
 * end; one uses it to number the readings, the other to log messages during the run.
 */
#include "app/simulate/Soak.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/PlayWorld.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"

namespace {

// An hour of the embedded game: the short form of scripts/soak (which plays 24 hours and
// weighs the memory with a counting allocator).
TEST(Soak, AnHourOfBotPlayCrossesLevelsAndLogsNoWarning) {
    const auto content = app::LoadPlayContent(std::nullopt);
    simulate::SoakOptions options;
    options.gameHours = 1;
    int readings = 0;
    // Returns 1000, then 2000, so the result shows which reading went where.
    options.liveBytes = [&] { return ++readings * 1000LL; };
    const simulate::SoakResult r = simulate::Soak(*content, options);
    EXPECT_GE(r.gameSeconds, 3600);
    EXPECT_EQ(r.firstLevelNo, 1);
    EXPECT_GE(r.levelsDone, 2);
    EXPECT_EQ(r.lastLevelNo, r.firstLevelNo + r.levelsDone);
    EXPECT_EQ(r.warnings, std::vector<std::string>{});
    EXPECT_EQ(readings, 2) << "after the first level and at the end";
    EXPECT_EQ(r.afterFirstLevel.liveBytes, 1000);
    EXPECT_EQ(r.atEnd.liveBytes, 2000);
    EXPECT_GT(r.afterFirstLevel.residentBytes, 0);
}

TEST(Soak, AWarningDuringTheRunIsKeptAndNothingElse) {
    const auto content = app::LoadPlayContent(std::nullopt);
    simulate::SoakOptions options;
    // 0.05 hours is three minutes of game time.
    options.gameHours = 0.05;
    options.liveBytes = [] {
        // The callback runs inside Soak, so this counts as logged during the run. Two readings
        // give two equal warnings, and both are kept.
        engine::Log::Warning("something the run did not mean");
        engine::Log::Info("only counted");
        return 0LL;
    };
    const simulate::SoakResult r = simulate::Soak(*content, options);
    EXPECT_EQ(r.warnings, (std::vector<std::string>{"warning: something the run did not mean",
                                                    "warning: something the run did not mean"}));
    EXPECT_GE(r.infoMessages, 2);
    options.gameHours = 0;
    EXPECT_THROW(simulate::Soak(*content, options), std::invalid_argument);
}

}  // namespace
