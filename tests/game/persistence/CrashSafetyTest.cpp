// Killing the process while it saves never leaves a save file that cannot be read. A
// child process opens both save files, continues from what they hold and saves them in
// turn as fast as it can; it is killed with SIGKILL after a random delay, 200 times.
// After every kill both files read cleanly, hold values the child saved, and the next
// child starts from them. The same on the whole game: tests/app/GameCrashSafetyTest.cpp.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "game/persistence/JsonSerializer.h"
#include "game/persistence/LevelSaveData.h"
#include "game/persistence/ProgressionSaveData.h"
#include "support/game/SaveFolder.h"

using namespace game;
using namespace save_testing;

namespace {

// The child: never returns. Each round saves progression.dat, then level.dat, with the
// same round number; a new child goes on from progression.dat's round.
[[noreturn]] void SaveForever(const SaveFolder& folder) {
    JsonSerializer<ProgressionSaveData> progression(folder.Path("progression.dat"), folder.clock);
    JsonSerializer<LevelSaveData> level(folder.Path("level.dat"), folder.clock);
    for (std::int32_t round = std::max(progression.Data().Currency, 0) + 1;; ++round) {
        progression.Data().Currency = round;
        // One windmill a point, as the game saves them.
        progression.Data().Windmills.clear();
        for (std::int32_t point = 0; point < round % 7; ++point)
            progression.Data().Windmills.push_back({point, 2, round * 0.5});
        progression.SaveData();
        level.Data().CurrentLevelNo = round;
        level.SaveData();
    }
}

struct Saved {
    std::int32_t progressionRound;
    std::int32_t levelRound;
};

Saved ReadBoth(const SaveFolder& folder) {
    const auto progression = SaveJson::Read<ProgressionSaveData>(folder.Read("progression.dat"));
    const auto level = SaveJson::Read<LevelSaveData>(folder.Read("level.dat"));
    // Exactly what some round wrote.
    EXPECT_EQ(progression.Windmills.size(), static_cast<std::size_t>(std::max(progression.Currency, 0) % 7));
    return {progression.Currency, level.CurrentLevelNo};
}

}  // namespace

TEST(CrashSafety, SavesSurviveSigkillAtRandomMoments) {
    SaveFolder folder;
    std::mt19937 random(15);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    std::int32_t lastRound = -1;
    std::int32_t lastLevelRound = 0;
    int kills = 0;
    for (int run = 0; run < 200; ++run) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                SaveForever(folder);
            } catch (...) {
                ::_exit(3);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
        ++kills;

        // Killed before it had made both files.
        if (!engine::FileIO::Exists(folder.Path("progression.dat")) ||
            !engine::FileIO::Exists(folder.Path("level.dat")))
            continue;
        Saved saved;
        ASSERT_NO_THROW(saved = ReadBoth(folder)) << "after kill " << kills;
        // Nothing saved is lost: neither file goes back, and level.dat, saved second, is never ahead.
        EXPECT_GE(saved.progressionRound, lastRound) << "after kill " << kills;
        EXPECT_GE(saved.levelRound, lastLevelRound) << "after kill " << kills;
        if (saved.progressionRound >= 0) {
            EXPECT_LE(saved.levelRound, saved.progressionRound) << "after kill " << kills;
        }
        lastLevelRound = saved.levelRound;
        lastRound = saved.progressionRound;
    }
    EXPECT_EQ(kills, 200);
    EXPECT_GT(lastRound, 0) << "the children never got to save";
}
