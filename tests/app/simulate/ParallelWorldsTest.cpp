// Worlds on different threads share nothing but the read-only content: the game's event
// channels and singletons are per thread, and so are the log's sinks, the current world
// and the tween services. Two worlds played at once come to the same states as the same
// two played one after the other.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <thread>

#include "app/PlayWorld.h"
#include "app/ScratchFolder.h"
#include "app/scripting/StateDump.h"
#include "app/simulate/Bot.h"
#include "engine/core/Clock.h"
#include "support/game/SmallLevels.h"

namespace {

// The bot plays two levels; the state is dumped after each, and the runs' milestones noted.
std::string Play(const engine::AssetDatabase& content, std::uint64_t seed) {
    app::ScratchFolder folder;
    engine::ManualWallClock clock;
    auto world = app::MakePlayWorld(content, engine::WorldOptions{seed, folder.Path(), &clock});
    app::ConnectFingersToUi(*world);
    simulate::BotOptions options;
    options.seed = seed;
    options.strategy = "cheapest";
    std::string text;
    {
        simulate::Bot bot(*world, clock, options);
        for (int level = 0; level < 2; ++level) {
            const simulate::LevelRun run = bot.PlayLevel();
            text += fmt::format("level {} done {} merges {} purchases {}\n", run.levelNo, run.levelDone.value_or(-1),
                                run.merges, run.purchases.size());
            text += scripting::StateDump::Text(*world);
        }
    }
    world->Quit();
    return text;
}

TEST(ParallelWorlds, TwoWorldsOnTwoThreadsComeToTheStatesTheyReachOneAfterTheOther) {
    const auto content = simulate_test::SmallLevels();
    const std::string first = Play(*content, 11);
    const std::string second = Play(*content, 12);
    ASSERT_NE(first, second) << "the seeds make different games";

    for (auto [a, b] : {std::pair{11, 12}, std::pair{11, 11}}) {
        std::string onA, onB, failure;
        auto play = [&](std::uint64_t seed, std::string& into) {
            try {
                into = Play(*content, seed);
            } catch (const std::exception& e) {
                failure = e.what();
            }
        };
        std::thread ta(play, a, std::ref(onA)), tb(play, b, std::ref(onB));
        ta.join();
        tb.join();
        ASSERT_EQ(failure, "");
        EXPECT_EQ(onA, a == 11 ? first : second);
        EXPECT_EQ(onB, b == 11 ? first : second);
    }
}

}  // namespace
