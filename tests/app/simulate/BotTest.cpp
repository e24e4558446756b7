/*
 * Plays small test levels with the bot and checks what each run records: milestones, samples,
 * purchases and stalls. Most tests call PlayLevels on one asset database that the whole suite
 * shares, then read the LevelRun of each level; where whole runs must agree, Trace turns them into
 * text first. The last test drives a Bot itself, records its fingers, and replays the recording on
 * a second world set up in the same way.
 */
#include "app/simulate/Bot.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <stdexcept>

#include "app/PlayWorld.h"
#include "app/ScratchFolder.h"
#include "app/scripting/ScriptRunner.h"
#include "app/scripting/StateDump.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/ui/Screen.h"
#include "support/game/SmallLevels.h"

namespace {

using simulate::BotOptions;
using simulate::LevelRun;
using simulate::PlayLevels;

class BotTest : public testing::Test {
protected:
    // release() hands the database over to the raw static pointer, so TearDownTestSuite must
    // delete it. It is built once, before the first test of the suite, and the tests share it.
    static void SetUpTestSuite() { content = simulate_test::SmallLevels().release(); }
    static void TearDownTestSuite() {
        delete content;
        content = nullptr;
    }
    static BotOptions Options(const std::string& strategy, std::uint64_t seed = 3) {
        BotOptions options;
        options.strategy = strategy;
        options.seed = seed;
        // Ten minutes of game time for each level; tests that need a level to run out of time
        // lower this on the returned copy.
        options.maxSecondsPerLevel = 600;
        return options;
    }
    static engine::AssetDatabase* content;
};
engine::AssetDatabase* BotTest::content = nullptr;

// Everything a run recorded, as one comparable text.
std::string Trace(const std::vector<LevelRun>& runs) {
    std::string text;
    for (const LevelRun& r : runs) {
        // A milestone that was not reached is written as -1, which no time in a run can be, so
        // "never" and "at 0 s" give different texts.
        text += fmt::format("level {} done {} full {} target {} merges {}\n", r.levelNo, r.levelDone.value_or(-1),
                            r.firstFullStation.value_or(-1), r.targetReached.value_or(-1), r.merges);
        for (const auto& s : r.samples)
            text += fmt::format("{} {} {} {}\n", s.time, s.currency, s.stationFill, fmt::join(s.windmillsByLevel, ","));
        for (const auto& p : r.purchases) text += fmt::format("{} {} {}\n", p.time, p.kind, p.price);
        for (const auto& s : r.stalls) text += fmt::format("stall {} {}\n", s.start, s.duration);
    }
    return text;
}

TEST_F(BotTest, EveryStrategyBuysMergesAndFinishesASmallLevelTheSameWayForTheSameSeed) {
    // The loop takes its names from the bot itself, so a strategy added there is held to all these
    // checks without a change here.
    for (const std::string& strategy : simulate::BotStrategy::Names()) {
        SCOPED_TRACE(strategy);
        const auto runs = PlayLevels(*content, 1, 1, Options(strategy));
        ASSERT_EQ(runs.size(), 1u);
        const LevelRun& run = runs[0];
        EXPECT_EQ(run.levelNo, 1);
        EXPECT_EQ(run.strategy, strategy);
        ASSERT_TRUE(run.levelDone) << "not finished in 600 s";
        // These optionals are dereferenced just below. ASSERT leaves the test here if one is
        // empty, where EXPECT would go on and read an empty value.
        ASSERT_TRUE(run.firstFullStation && run.targetReached);
        EXPECT_LE(*run.firstFullStation, *run.levelDone);
        EXPECT_LE(*run.targetReached, *run.levelDone);
        EXPECT_GT(run.samples.size(), 2u);
        EXPECT_GE(run.samples.back().currency, 60) << "the last sample is at the target";
        EXPECT_DOUBLE_EQ(run.samples.back().stationFill, 1);
        EXPECT_EQ(run.purchases.back().kind, "level");
        EXPECT_GE(
            std::count_if(run.purchases.begin(), run.purchases.end(), [](auto& p) { return p.kind == "windmill"; }), 2);
        // The second run starts from equal options, seed included. Comparing the texts covers
        // every sample, purchase and stall, not just the milestones.
        EXPECT_EQ(Trace(PlayLevels(*content, 1, 1, Options(strategy))), Trace(runs)) << "same seed, same run";
    }
    // The eager merger merges on the small board; the seed changes the run.
    const auto cheapest = PlayLevels(*content, 1, 1, Options("cheapest"));
    EXPECT_GT(cheapest[0].merges, 0);
    // Seed 4 against the default seed 3, with all else equal. If both gave one text, the check for
    // equal seeds above would prove little.
    EXPECT_NE(Trace(PlayLevels(*content, 1, 1, Options("cheapest", 4))), Trace(cheapest));
}

TEST_F(BotTest, TakesTheNextLevelThroughTheSuccessScreenAndCanStartFurtherOn) {
    // One call over levels 1 to 2 gives one LevelRun per level in playing order, so index 1 is
    // level 2. Its first sample shows that neither currency nor time is carried over from level 1.
    const auto chained = PlayLevels(*content, 1, 2, Options("cheapest"));
    ASSERT_EQ(chained.size(), 2u);
    EXPECT_EQ(chained[1].levelNo, 2);
    EXPECT_TRUE(chained[1].levelDone);
    EXPECT_EQ(chained[1].samples.front().currency, 30) << "level 2 starts on its own initial currency";
    EXPECT_EQ(chained[1].samples.front().time, 0);

    // Starting straight at level 2 must give the same opening currency, 30, as arriving there from
    // level 1.
    const auto started = PlayLevels(*content, 2, 2, Options("cheapest"));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].levelNo, 2);
    EXPECT_EQ(started[0].samples.front().currency, 30) << "as a player arrives at level 2";
    EXPECT_TRUE(started[0].levelDone);

    // Past the authored levels the game draws a repeat level; the run plays it.
    const auto repeat = PlayLevels(*content, 7, 7, Options("cheapest"));
    ASSERT_EQ(repeat.size(), 1u);
    EXPECT_EQ(repeat[0].levelNo, 7);
}

TEST_F(BotTest, ALevelNotDoneInTimeEndsTheRunThere) {
    BotOptions options = Options("save");
    options.maxSecondsPerLevel = 8;
    // Two levels are asked for and one run comes back: the level that ran out of time is still
    // reported, with levelDone empty, and level 2 is not started.
    const auto runs = PlayLevels(*content, 1, 2, options);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].levelDone);
    EXPECT_NEAR(runs[0].samples.back().time, 8, 1);

    // A cap on the whole run ends it in whichever level it is playing.
    options = Options("cheapest");
    // The limit of 600 s per level still holds, so it is the 120 s for the whole run that cuts
    // play short here.
    options.maxSecondsInAll = 120;
    const auto capped = PlayLevels(*content, 1, 6, options);
    // At least two runs are needed for front() and back() to be different levels: the first one
    // finished, the last one cut off.
    ASSERT_GE(capped.size(), 2u) << "the small levels take less than a minute each";
    EXPECT_TRUE(capped.front().levelDone);
    EXPECT_FALSE(capped.back().levelDone);
    EXPECT_LT(capped.size(), 6u);
}

// One windmill's worth of currency and a first station of 90: a minute and a half with
// nothing to buy before the first car pays.
TEST_F(BotTest, AWaitWithNothingAffordableAtTheStartIsAStall) {
    auto files = simulate_test::SmallLevelFiles();
    std::string level = files.at("levels/Level1.json");
    // 21 is the length of the replaced text, from the opening quote to the 0 of 20. If the level
    // file stops containing that text, find gives npos and replace throws.
    level.replace(level.find("\"InitialCurrency\": 20"), 21, "\"InitialCurrency\": 10");
    // The two files given here take the place of those with the same names in the small levels.
    // This test plays its own database, so the shared one stays as it was.
    const auto slow = simulate_test::SmallLevels(
        {{"levels/Level1.json", level},
         {"settings/SmallChargers1.json", R"({"$type": "ChargerSettings", "ChargerCapacities": [90, 5, 5]})"}});
    const auto runs = PlayLevels(*slow, 1, 1, Options("cheapest"));
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_FALSE(runs[0].stalls.empty());
    const simulate::Stall& stall = runs[0].stalls.front();
    EXPECT_LT(stall.start, 1) << "right after the first windmill";
    EXPECT_GT(stall.duration, 90) << "the station fills, then the cars pay for the next purchase";
    // Both purchases are read by index below, the second to tell when the stall ended.
    ASSERT_GE(runs[0].purchases.size(), 2u);
    EXPECT_EQ(runs[0].purchases[0].kind, "windmill");
    EXPECT_EQ(runs[0].purchases[0].price, 10);
    // It ends when something is affordable, and the bot buys it at its next look.
    EXPECT_NEAR(stall.start + stall.duration, runs[0].purchases[1].time, 1);
    EXPECT_TRUE(runs[0].levelDone);
}

TEST_F(BotTest, BadLevelsAndStrategiesAreRefusedBeforeAnyPlay) {
    EXPECT_THROW(PlayLevels(*content, 0, 1, Options("cheapest")), std::invalid_argument);
    // The first level lies after the last, so the range is empty; level 0 above is below the first
    // level there is.
    EXPECT_THROW(PlayLevels(*content, 3, 2, Options("cheapest")), std::invalid_argument);
    try {
        // The message has to quote the refused name. FAIL() is reached only if nothing was thrown.
        PlayLevels(*content, 1, 1, Options("greedy"));
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'greedy'"), std::string::npos) << e.what();
    }
}

// The bot acts only through fingers: what it did, replayed as a recording on a fresh
// world, comes to the same state.
TEST_F(BotTest, ItsFingersAloneReplayToTheSameState) {
    // Builds a fresh folder, clock and world with seed 5, lets drive play it and returns the state
    // as text. Both plays go through here, so the way they are driven is the only difference
    // between them. The folder and the clock are declared before the world and so outlive it.
    auto play = [&](auto&& drive) {
        app::ScratchFolder folder;
        engine::ManualWallClock clock;
        auto world = app::MakePlayWorld(*content, engine::WorldOptions{5, folder.Path(), &clock});
        app::ConnectFingersToUi(*world);
        engine::LogCapture quiet;  // the replay's world pulses through the desktop backend, which logs
        drive(*world, clock);
        std::string dump = scripting::StateDump::Text(*world);
        world->Quit();
        return dump;
    };
    // Shared by both plays: the bot fills it through options.recording in the first, and the
    // runner reads it in the second.
    scripting::Recording recording;
    recording.seed = 5;
    const std::string played = play([&](engine::World& world, engine::ManualWallClock& clock) {
        BotOptions options = Options("cheapest", 5);
        options.recording = &recording;
        simulate::Bot bot(world, clock, options);
        const LevelRun run = bot.PlayLevel();
        // ASSERT in a lambda returns from the lambda only. The play around it still dumps the
        // state and quits the world.
        ASSERT_TRUE(run.levelDone);
        EXPECT_GT(run.merges, 0);
        // The length in frames is known only when the level is over, so it is set here and not by
        // the options.
        recording.frames = static_cast<std::int64_t>(world.GetTime().FrameCount());
    });
    ASSERT_GT(recording.events.size(), 10u);
    const std::string replayed = play([&](engine::World& world, engine::ManualWallClock& clock) {
        scripting::ScriptRunner::Options options;
        options.dt = recording.dt;
        scripting::ScriptRunner runner(world, clock, options);
        // The size is set once before the replay and again after each frame, so it is back at 1280
        // by 720 for the next one.
        runner.afterFrame = [&] { engine::Screen::SetSize(world, {1280, 720}); };
        engine::Screen::SetSize(world, {1280, 720});
        runner.Replay(recording);
    });
    EXPECT_EQ(replayed, played);
    EXPECT_NE(played.find("\"level\": 2"), std::string::npos) << "the replay took the next level too";
}

}  // namespace
