// The fixture of the windmill tests: a fresh data folder and a manual wall clock, on
// which the game can be started, stopped and started again.
#pragma once
#include <gtest/gtest.h>

#include "support/Files.h"
#include "support/TempFolder.h"
#include "support/game/WindmillTestKit.h"

namespace windmill_test {

class WindmillLevel : public ::testing::Test {
protected:
    WindmillLevel() { RegisterTypes(); }

    // Starts the game (again) on the same data folder, with these settings.
    Game& Start(const LevelValues& values = {}) {
        game.reset();
        content.reset();
        source = std::make_unique<engine::MemoryContentSource>(LevelContent(values));
        content = std::make_unique<engine::AssetDatabase>(*source);
        game = std::make_unique<Game>(*content, folder.Path(), clock, ++seed);
        return *game;
    }
    void Stop() { game.reset(); }

    void WriteProgression(const std::string& json) const { std::ofstream(folder.Path() / "progression.dat") << json; }
    void WriteLevelNo(int levelNo) const {
        std::ofstream(folder.Path() / "level.dat")
            << fmt::format(R"({{"CurrentLevelIndex":0,"CurrentLevelNo":{},"LevelIndicesToRepeat":[]}})", levelNo);
    }
    std::string ReadProgression() const { return testing_support::ReadFile(folder.Path() / "progression.dat"); }
    double UtcSeconds() const {
        return static_cast<double>(clock.UtcNow().ticksSinceEpoch) / engine::DateTime::TicksPerSecond;
    }

    testing_support::TempFolder folder;
    engine::ManualWallClock clock{engine::DateTime::FromCivil(2026, 6, 1)};
    std::uint64_t seed = 7;
    std::unique_ptr<engine::MemoryContentSource> source;
    std::unique_ptr<engine::AssetDatabase> content;
    std::unique_ptr<Game> game;
};

}  // namespace windmill_test
