// The default levels' tables, checked for what a played run can only sample: that no state
// a player can reach leaves a level unwinnable, and that each authored level asks and pays
// more than the one before. The level lists are the ones the game scene plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ContentSelection.h"
#include "app/PlayWorld.h"
#include "app/simulate/Bot.h"
#include "app/simulate/BotStrategy.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSource.h"
#include "game/levels/ChargerSettings.h"
#include "game/levels/IncomeSettings.h"
#include "game/levels/LevelSettings.h"
#include "game/levels/WindmillSettings.h"

using namespace game;

namespace {

using nlohmann::json;

// What a level's template and windmill template offer, read from their files.
struct Level {
    std::string path;
    const LevelSettings* settings = nullptr;
    std::size_t points = 0;
    std::size_t stations = 0;
    std::size_t windmillLooks = 0;

    const WindmillSettings& Windmill() const { return *settings->WindmillSettings; }
    const IncomeSettings& Income() const { return *settings->IncomeSettings; }
    const std::vector<float>& Capacities() const { return settings->ChargerSettings->ChargerCapacities; }
};

const json* ComponentOf(const json& object, const std::string& type) {
    if (!object.contains("components")) return nullptr;
    for (const json& component : object.at("components"))
        if (component.at("$type") == type) return &component;
    return nullptr;
}

class DefaultLevelsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        source = app::OpenContent(std::nullopt);
        content = app::LoadPlayContent(std::nullopt);
    }
    static void TearDownTestSuite() {
        content.reset();
        source.reset();
    }

    static json File(const std::string& path) { return json::parse(source->Read(path)); }

    // `_allLevels` or `_randomRepeatLevels` of the game scene's level controller.
    static std::vector<Level> Levels(const char* list) {
        const json scene = File("scenes/Game.json");
        for (const json& object : scene.at("objects"))
            if (const json* controller = ComponentOf(object, "LevelController")) {
                std::vector<Level> levels;
                for (const json& path : controller->at(list)) levels.push_back(Describe(path.get<std::string>()));
                return levels;
            }
        throw std::runtime_error("scenes/Game.json has no LevelController");
    }
    static std::vector<Level> EveryLevel() {
        std::vector<Level> levels = Levels("_allLevels");
        for (Level& repeat : Levels("_randomRepeatLevels")) levels.push_back(repeat);
        return levels;
    }

    static Level Describe(const std::string& path) {
        Level level{path, content->Get<LevelSettings>(path).Get()};
        const json facade = *ComponentOf(File(level.settings->LevelFacade.Path()).at("root"), "LevelFacade");
        level.points = facade.at("WindmillPoints").size();
        level.stations = facade.at("Chargers").size();
        const json windmill = *ComponentOf(File(level.Windmill().WindmillTemplate.Path()).at("root"), "Windmill");
        level.windmillLooks = windmill.at("_windmillLevelObjects").size();
        return level;
    }

    static inline std::unique_ptr<engine::ContentSource> source;
    static inline std::unique_ptr<engine::AssetDatabase> content;
};

// The least currency a player can hold while owning no windmill: the start money, after
// any run of income upgrades it covers, each next price drawn anywhere in its range (both
// ends tried at every step).
int LeastMoneyWithoutAWindmill(int currency, int incomeCost, glm::vec2 multiplier) {
    if (currency < incomeCost || incomeCost <= 0) return currency;
    const int left = currency - incomeCost;
    return std::min(
        LeastMoneyWithoutAWindmill(left, static_cast<int>(multiplier.x * static_cast<float>(incomeCost)), multiplier),
        LeastMoneyWithoutAWindmill(left, static_cast<int>(multiplier.y * static_cast<float>(incomeCost)), multiplier));
}

// Why these rules are enough. Windmills never go away: a merge leaves one of the two, and
// one stands on every point the player filled, whatever its level, twin or not. Each makes
// at least a level-1 windmill's charge per second into the first open station that is not
// full, so once there is one windmill every station fills in finite time, free slots or
// not. From then on every car at a station pays at least InitialChargeIncome, so the
// currency grows without bound and reaches the target unless the player spends it. The only
// dead end is a board without windmills and too little money for one, which only income
// upgrades bought before the first windmill could lead to.
TEST_F(DefaultLevelsTest, NoStateAPlayerCanReachLeavesALevelUnwinnable) {
    const std::vector<Level> levels = EveryLevel();
    ASSERT_GE(levels.size(), 9u);
    for (const Level& level : levels) {
        SCOPED_TRACE(level.path);
        const LevelSettings& s = *level.settings;
        const WindmillSettings& windmill = level.Windmill();
        const IncomeSettings& income = level.Income();

        EXPECT_GE(
            LeastMoneyWithoutAWindmill(s.InitialCurrency, income.InitialPurchaseCost, income.PurchaseCostMultiplier),
            windmill.InitialPurchaseCost)
            << "income upgrades can take the money for the first windmill";

        EXPECT_GT(windmill.InitialProductionSpeed, 0);
        EXPECT_GT(windmill.ElectricProduction, 0);
        EXPECT_GE(windmill.ProductionSpeedMultiplierPerLevel, 1) << "a merge must not slow the charging";
        EXPECT_GE(windmill.MaxLevel, 2);
        EXPECT_LE(static_cast<std::size_t>(windmill.MaxLevel), level.windmillLooks)
            << "a level without a look ends the game";
        EXPECT_GE(level.points, 2u) << "no twins to merge";

        ASSERT_EQ(level.Capacities().size(), level.stations) << "one capacity per station";
        for (float capacity : level.Capacities()) EXPECT_GT(capacity, 0);

        EXPECT_GE(income.InitialChargeIncome, 1) << "a car must pay";
        EXPECT_GE(income.IncomeMultiplier, 1) << "an upgrade must not lower the pay";
        EXPECT_GT(s.TargetCurrency, s.InitialCurrency);
        // Far from the currency's range even after a long stay past the target.
        EXPECT_LT(static_cast<std::int64_t>(s.TargetCurrency) * 1000, std::numeric_limits<std::int32_t>::max());
    }
}

// The HUD tells the player to merge twins to charge faster: on every level a merged
// windmill charges clearly faster than the two it replaces, so following the tip never
// costs the player time.
TEST_F(DefaultLevelsTest, AMergedWindmillChargesClearlyFasterThanTheTwoItReplaces) {
    for (const Level& level : EveryLevel()) {
        SCOPED_TRACE(level.path);
        EXPECT_GE(level.Windmill().ProductionSpeedMultiplierPerLevel, 2.2f);
    }
}

TEST_F(DefaultLevelsTest, PricesRiseWithEveryPurchase) {
    for (const Level& level : EveryLevel()) {
        SCOPED_TRACE(level.path);
        for (glm::vec2 range : {level.Windmill().PurchaseCostMultiplier, level.Income().PurchaseCostMultiplier}) {
            EXPECT_GT(range.x, 1);
            EXPECT_LE(range.x, range.y);
        }
    }
}

TEST_F(DefaultLevelsTest, EachAuthoredLevelAsksAndPaysMoreThanTheOneBefore) {
    const std::vector<Level> levels = Levels("_allLevels");
    ASSERT_GE(levels.size(), 6u);
    auto charge = [](const Level& level) {
        return std::accumulate(level.Capacities().begin(), level.Capacities().end(), 0.0f);
    };
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const Level& before = levels[i - 1];
        const Level& level = levels[i];
        SCOPED_TRACE(before.path + " -> " + level.path);
        EXPECT_GT(level.settings->TargetCurrency, before.settings->TargetCurrency);
        EXPECT_GT(level.settings->InitialCurrency, before.settings->InitialCurrency);
        EXPECT_GT(level.Windmill().InitialPurchaseCost, before.Windmill().InitialPurchaseCost);
        EXPECT_GT(level.Income().InitialPurchaseCost, before.Income().InitialPurchaseCost);
        EXPECT_GT(level.Income().InitialChargeIncome, before.Income().InitialChargeIncome);
        EXPECT_GE(level.Windmill().InitialProductionSpeed, before.Windmill().InitialProductionSpeed);
        EXPECT_GT(charge(level), charge(before)) << "the stations hold more charge";
    }
}

// The bot plays levels 1 to 6 with each of its strategies on a fixed seed, timed in game
// time. "cheapest" stands for a new player: it buys whatever it can afford the moment it
// can and merges every pair, as a player does who has not yet worked the economy out; the
// other two plan their spending and are the fastest play there is. The bot reacts at
// machine speed, so a person takes longer than it does: every strategy must finish each
// level within 2 to 6 minutes, the planned ones no faster than the low end, the new player
// with room for a pace 15 % slower before the high end; and none is left waiting half a
// minute with nothing to do.
TEST_F(DefaultLevelsTest, TheBotFinishesEachLevelWithinItsRangeOfPlayTime) {
    struct Range {
        double low, high;
    };
    const Range firstLevel{120, 360}, laterLevels{120, 360};
    for (const std::string& strategy : simulate::BotStrategy::Names()) {
        simulate::BotOptions options;
        options.strategy = strategy;
        options.seed = 1;
        options.maxSecondsPerLevel = 900;
        const std::vector<simulate::LevelRun> runs = simulate::PlayLevels(*content, 1, 6, options);
        ASSERT_EQ(runs.size(), 6u) << strategy << " gave up on level " << runs.back().levelNo;
        for (const simulate::LevelRun& run : runs) {
            SCOPED_TRACE(strategy + ", level " + std::to_string(run.levelNo));
            ASSERT_TRUE(run.levelDone.has_value());
            const double seconds = *run.levelDone;
            RecordProperty(strategy + "Level" + std::to_string(run.levelNo) + "Seconds", static_cast<int>(seconds));
            const Range range = run.levelNo == 1 ? firstLevel : laterLevels;
            EXPECT_GE(seconds, range.low);
            EXPECT_LE(seconds, range.high);
            // Half a minute and more with nothing to buy, merge or take (the bot's stall).
            EXPECT_TRUE(run.stalls.empty()) << "a wait of " << run.stalls.front().duration << " s from "
                                            << run.stalls.front().start << " s with nothing to do";
            if (strategy == "cheapest") {
                EXPECT_LE(seconds * 1.15, range.high) << "a new player a little slower than the bot runs out of time";
            }
        }
    }
}

TEST(DefaultLevelsRules, TheLeastMoneyWithoutAWindmillTriesEveryRunOfUpgrades) {
    const glm::vec2 flat{1, 1};
    EXPECT_EQ(LeastMoneyWithoutAWindmill(20, 25, flat), 20) << "no upgrade affordable";
    EXPECT_EQ(LeastMoneyWithoutAWindmill(60, 25, flat), 10) << "two upgrades at 25";
    EXPECT_EQ(LeastMoneyWithoutAWindmill(58, 25, {1.2f, 1.4f}), 3) << "25 then 30 (the cheap draw) leaves 3";
    EXPECT_EQ(LeastMoneyWithoutAWindmill(70, 25, {1.2f, 1.8f}), 0)
        << "25 then 45 (the dear draw) leaves 0, the cheap 30 15";
}

}  // namespace

// A new player (the "cheapest" strategy) is kept busy and sees merging pay to the end: on
// level 1 a purchase at least every 15 seconds and no wait over 10 in the opening half
// minute, a merge within the first minute, and on every level a board at least two-thirds full
// at its busiest; from level 2 on, the level's top windmill made.
TEST_F(DefaultLevelsTest, ANewPlayerBuysOftenMergesEarlyFillsTheBoardAndMakesTheTopWindmill) {
    simulate::BotOptions options;
    options.strategy = "cheapest";
    options.seed = 1;
    options.maxSecondsPerLevel = 900;
    const std::vector<simulate::LevelRun> runs = simulate::PlayLevels(*content, 1, 6, options);
    const std::vector<Level> levels = Levels("_allLevels");
    ASSERT_EQ(runs.size(), 6u);
    for (const simulate::LevelRun& run : runs) {
        SCOPED_TRACE("level " + std::to_string(run.levelNo));
        ASSERT_TRUE(run.levelDone.has_value());
        const Level& level = levels.at(static_cast<std::size_t>(run.levelNo - 1));
        std::size_t busiest = 0;
        std::optional<double> firstMerge;
        bool top = false;
        for (const simulate::Sample& sample : run.samples) {
            busiest = std::max(busiest, static_cast<std::size_t>(std::accumulate(sample.windmillsByLevel.begin(),
                                                                                 sample.windmillsByLevel.end(), 0)));
            for (std::size_t l = 1; l < sample.windmillsByLevel.size(); ++l)
                if (sample.windmillsByLevel[l] > 0 && !firstMerge) firstMerge = sample.time;
            const auto topIndex = static_cast<std::size_t>(level.Windmill().MaxLevel - 1);
            top = top || (topIndex < sample.windmillsByLevel.size() && sample.windmillsByLevel[topIndex] > 0);
        }
        EXPECT_GE(busiest * 3, level.points * 2) << "the board held at most " << busiest << " of " << level.points;
        if (run.levelNo > 1) {
            EXPECT_TRUE(top) << "no windmill of level " << level.Windmill().MaxLevel;
        }
        if (run.levelNo != 1) continue;
        ASSERT_TRUE(firstMerge.has_value());
        EXPECT_LE(*firstMerge, 60);
        double last = 0;
        for (const simulate::Purchase& purchase : run.purchases) {
            if (purchase.time > *run.levelDone) break;
            EXPECT_LE(purchase.time - last, 15) << "nothing bought from " << last << " s to " << purchase.time << " s";
            if (last < 30) {
                EXPECT_LE(purchase.time - last, 10) << "an opening wait from " << last << " s";
            }
            last = purchase.time;
        }
    }
}
