/*
 * Runs the level controller inside a whole game with its own content and data folders, and checks
 * what it plays, counts, announces and stores. A test starts the game, often on save files it
 * wrote itself, acts through the controller, the stations or the static success event, then reads
 * the journal, the log and the files. Two files carry the state between runs: level.dat says which
 * level comes next, progression.dat holds the money, upgrades and stations of the current one. The
 * later tests cover their repair when they hold unusable values, and a level change cut off
 * between its writes.
 */
#include "game/levels/LevelController.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/io/FileIO.h"
#include "engine/io/Preferences.h"
#include "engine/render/RenderSettings.h"
#include "support/game/FrameTestKit.h"
#include "support/game/LevelTestKit.h"

using namespace game;
using namespace level_testing;
using save_testing::LevelDefaults;
using save_testing::ProgressionDefaults;

namespace {

class Levels : public ::testing::Test {
protected:
    // The game is stopped first because the count is process-wide and would include the listeners
    // of a world still running.
    void TearDown() override {
        game.Stop();
        EXPECT_EQ(frame_test::TotalListenerCount(), 0u) << "a listener outlived its world";
    }

    // A run after the first, so that the stored files are read rather than reset.
    LevelController& RunWith(const std::string& level, const std::string& progression) {
        game.Run();
        game.Stop();
        game.data.Write("level.dat", level);
        game.data.Write("progression.dat", progression);
        // Drops what the first run announced and logged, so tests see the second start alone.
        game.journal.clear();
        log.Clear();
        // The reference lasts until the next Stop, which RunWith itself calls. After a second
        // RunWith, use its new result or game.levels.
        return game.Run();
    }
    // Other log levels are left out, so an exact comparison says which warnings came and that
    // there were no more.
    std::vector<std::string> Warnings() { return log.Texts(engine::LogLevel::Warning); }

    // Declared before the game, so it is already capturing when the game is built and is destroyed
    // after it.
    engine::LogCapture log;
    LevelGame game;
};

// The chargers argument is ready-made JSON, one or more records joined by commas, and is placed
// between the brackets as it is.
std::string Progression(int currency, int incomeLevel, int incomeCost, const std::string& chargers = "",
                        int windmillCost = -1) {
    return R"({"Windmills":[],"Chargers":[)" + chargers + R"(],"Currency":)" + std::to_string(currency) +
           R"(,"IncomeLevel":)" + std::to_string(incomeLevel) + R"(,"IncomeCost":)" + std::to_string(incomeCost) +
           R"(,"WindmillCost":)" + std::to_string(windmillCost) + "}";
}

// The same as the game writes it: stamped with the fixture's wall clock, no pay waiting.
std::string SavedProgression(int currency, int incomeLevel, int incomeCost, const std::string& chargers = "",
                             int windmillCost = -1) {
    // The closing brace is cut off so that the last two fields can be added. Tests compare the
    // result with the whole file, so the order of fields and the form of numbers count.
    std::string text = Progression(currency, incomeLevel, incomeCost, chargers, windmillCost);
    return text.substr(0, text.size() - 1) + R"(,"SavedAt":1772600767.0,"OfflinePayout":0})";
}

}  // namespace

TEST_F(Levels, AuthoredLevelsPlayInOrderThenTheRepeatListInShuffledPasses) {
    auto& levels = game.Run();
    std::vector<std::string> played{game.LevelPath()};
    std::vector<std::size_t> repeatLeft;
    for (int i = 0; i < 6; ++i) {
        game.Advance();
        played.push_back(game.LevelPath());
        // Taken after each change of level, so entry 0 belongs to level 2 and entry 2 to level 4,
        // the first repeat level.
        repeatLeft.push_back(game.dataManager->LevelSaveManager().LevelIndicesToRepeat().size());
        EXPECT_EQ(levels.CurrentLevelNo(), i + 2);
    }
    EXPECT_EQ(std::vector<std::string>(played.begin(), played.begin() + 3),
              (std::vector<std::string>{"levels/A1.json", "levels/A2.json", "levels/A3.json"}));
    // Each pass plays both repeat levels once; the stored list shrinks and refills when empty.
    for (std::size_t pass : {3u, 5u})
        EXPECT_EQ((std::set<std::string>{played[pass], played[pass + 1]}),
                  (std::set<std::string>{"levels/R1.json", "levels/R2.json"}))
            << "pass from level " << pass + 1;
    // Levels 2 and 3 are authored and leave the list empty. Level 4 fills it with both repeat
    // levels and takes one, leaving 1; level 5 takes the other, leaving 0. Levels 6 and 7 do the
    // same again.
    EXPECT_EQ(repeatLeft, (std::vector<std::size_t>{0, 0, 1, 0, 1, 0}));

    // The same seed gives the same sequence.
    game.Stop();
    // A second game with its own first run, taken through the same six changes so that its seventh
    // level can be held against the one above.
    LevelGame again;
    again.Run();
    for (int i = 0; i < 6; ++i) again.Advance();
    EXPECT_EQ(again.LevelPath(), played.back());
}

TEST_F(Levels, LightingFromATrilightLevelToASkyboxLevelKeepsWhatTheSkyboxModeDoesNotWrite) {
    game.Run();
    // Two changes reach the third authored level, whose lighting uses the trilight mode.
    for (int i = 0; i < 2; ++i) game.Advance();
    // The settings belong to the world and outlast a change of level, so this reference shows the
    // new values after the next one.
    const auto& r = game.world->Get<engine::RenderSettings>();
    EXPECT_EQ(r.ambientMode, engine::AmbientMode::Trilight);
    EXPECT_EQ(r.ambientSkyColor, (engine::Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(r.defaultReflectionResolution, 64);
    EXPECT_EQ(r.fogMode, engine::FogMode::Linear);
    EXPECT_FLOAT_EQ(r.fogEndDistance, 50);
    // Copied by value, since the reference above will show the next level's intensity after the
    // change.
    const float sceneIntensity = r.ambientIntensity;

    game.Advance();  // level 4: a repeat level lit by the skybox
    EXPECT_EQ(r.ambientMode, engine::AmbientMode::Skybox);
    EXPECT_FLOAT_EQ(r.ambientIntensity, 0.25f);
    EXPECT_NE(sceneIntensity, 0.25f);
    // The three trilight colours are still those of the level before: the skybox mode does not
    // write them, and they must not be reset either.
    EXPECT_EQ(r.ambientSkyColor, (engine::Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(r.ambientEquatorColor, (engine::Color{0.4f, 0.5f, 0.6f, 1}));
    EXPECT_EQ(r.ambientGroundColor, (engine::Color{0.7f, 0.8f, 0.9f, 1}));
    EXPECT_EQ(r.defaultReflectionResolution, 16);
    EXPECT_FLOAT_EQ(r.reflectionIntensity, 1);
    EXPECT_EQ(r.reflectionBounces, 1);
    EXPECT_EQ(r.fogMode, engine::FogMode::Exponential);
    EXPECT_FLOAT_EQ(r.fogDensity, 0.2f);
    // Start and end distance remain from the linear fog of the level before, since exponential fog
    // writes its density instead.
    EXPECT_FLOAT_EQ(r.fogStartDistance, 5);
    EXPECT_FLOAT_EQ(r.fogEndDistance, 50);
    EXPECT_EQ(r.fogColor, (engine::Color{0, 0, 0, 0})) << "fog on: the skybox level's own colour, its default";
}

TEST_F(Levels, PreparationRestoresThenOpensTheFirstChargerThenAnnouncesTheLevel) {
    game.Run();
    // The price is announced while the stations still show dashes, so it comes before they are
    // prepared. The level is announced as loaded once the first station is open.
    EXPECT_EQ(game.journal, (Journal{"IncomeCost 30 ---", "Loaded 100 NLL", "Start"}))
        << "no currency event while preparing";

    RunWith(LevelDefaults,
            Progression(
                0, 2, 45,
                R"({"Id":0,"IsUnlocked":true,"ChargedAmount":20.0},{"Id":1,"IsUnlocked":true,"ChargedAmount":5.0})"));
    // The marks fit the records: station 0 holds 20 of 20, station 1 is unlocked with 5 of 60, and
    // station 2 has no record and stays locked.
    EXPECT_EQ(game.journal, (Journal{"IncomeCost 45 ---", "Loaded 0 FNL", "Start"}));
    EXPECT_EQ(game.levels->IncomeLevel(), 2);
}

TEST_F(Levels, StoredIncomeLevelChoosesTheChargeIncomeAndWhetherTheStoredPriceApplies) {
    struct Case {
        int incomeLevel;
        int income;
        int price;
    };
    // The income starts at 10 and grows by 1.5 for each level: 15, then 22.5 and 33.75, both given
    // without their fraction. At level 0 nothing has been bought, so the stored price of 77 is
    // passed over for the starting price of 30.
    for (const Case& c : {Case{0, 10, 30}, Case{1, 15, 77}, Case{2, 22, 77}, Case{3, 33, 77}}) {
        auto& levels = RunWith(LevelDefaults, Progression(5, c.incomeLevel, 77));
        EXPECT_EQ(levels.GetChargeIncome(), c.income) << c.incomeLevel;
        EXPECT_EQ(levels.IncomeCost(), c.price) << c.incomeLevel;
        EXPECT_EQ(levels.Currency(), 5);
    }
}

TEST_F(Levels, APurchaseOfExactlyTheCurrencySucceedsAndOneMoreChangesNothing) {
    auto& levels = game.Run();
    game.journal.clear();
    EXPECT_FALSE(levels.Purchase(101));
    EXPECT_TRUE(game.journal.empty());
    EXPECT_TRUE(levels.Purchase(100));
    EXPECT_EQ(levels.Currency(), 0);
    EXPECT_FALSE(levels.Purchase(1));
    // The two refused purchases left no entry. An event here means that the currency really
    // changed.
    EXPECT_EQ(game.journal, (Journal{"Currency 0"}));
}

TEST_F(Levels, AnIncomeUpgradeRaisesTheIncomeAndMultipliesThePrice) {
    auto& levels = game.Run();
    game.journal.clear();
    levels.PurchaseIncome();
    // 100 less the price of 30. The price then grows by 1.2 to 36 and the income by 1.5 to 15,
    // which brings the currency to 85 after the next gain.
    EXPECT_EQ(levels.Currency(), 70);
    EXPECT_EQ(levels.IncomeCost(), 36);
    EXPECT_EQ(levels.GetChargeIncome(), 15);
    levels.GainCurrency();
    EXPECT_EQ(levels.Currency(), 85);
    // The new currency is announced before the new price, in the order in which the purchase
    // applies them.
    EXPECT_EQ(game.journal, (Journal{"Currency 70", "IncomeCost 36 NLL", "Currency 85"}));

    // This starts the game again, so the controller is reached through game.levels from here on.
    RunWith(LevelDefaults, Progression(20, 0, -1));
    game.journal.clear();
    game.levels->PurchaseIncome();  // 30 is more than 20
    EXPECT_EQ(game.levels->IncomeCost(), 30);
    EXPECT_TRUE(game.journal.empty());
}

TEST_F(Levels, MendedAfterLongPlayTheIncomeThePriceAndTheCurrencyStopAtTheLargestAmountInsteadOfWrapping) {
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    // Income level 60: 10 x 1.5^60 is far past 32 bits.
    auto& levels = RunWith(LevelDefaults, Progression(most - 5, 60, 2'000'000'000));
    EXPECT_EQ(levels.GetChargeIncome(), most);
    // The currency stands 5 below the maximum and the income is the maximum itself, so a plain
    // 32-bit sum would overflow.
    levels.GainCurrency();
    EXPECT_EQ(levels.Currency(), most);
    levels.GainCurrency();
    EXPECT_EQ(levels.Currency(), most) << "no wrap to a negative amount";
    levels.PurchaseIncome();  // 2e9 x 1.2 is past 32 bits too
    // Paid at the old price. The new one would be 2.4e9, above the limit of 2147483647, and
    // therefore stops there.
    EXPECT_EQ(levels.Currency(), most - 2'000'000'000);
    EXPECT_EQ(levels.IncomeCost(), most);
    // The level still rises although income and price are at their limits.
    EXPECT_EQ(levels.IncomeLevel(), 61);
}

TEST_F(Levels, AddedCurrencyIsAnnouncedAndStopsAtTheEdgeOfItsRangeInsteadOfWrapping) {
    auto& levels = game.Run();
    game.journal.clear();
    levels.AddCurrency(250);
    EXPECT_EQ(levels.Currency(), 350);
    EXPECT_EQ(game.journal, (Journal{"Currency 350"}));
    // 350 plus the largest amount does not fit, and the sum stops at the top of the range.
    levels.AddCurrency(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(levels.Currency(), std::numeric_limits<std::int32_t>::max());
    levels.GainCurrency();
    EXPECT_EQ(levels.Currency(), std::numeric_limits<std::int32_t>::max())
        << "a charge income at the top changes nothing";
    // A negative amount takes currency away, which also shows that standing at the top does not
    // block later changes.
    levels.AddCurrency(-100);
    EXPECT_EQ(levels.Currency(), std::numeric_limits<std::int32_t>::max() - 100);
}

TEST_F(Levels, TheChargerChainRunsToTheLastStationAndTheNextLevelNeedsAllFullAndTheTarget) {
    auto& levels = game.Run();
    const auto chargers = game.Chargers();
    std::vector<int> filled;
    // The limit is far above the 9 steps needed and ends the loop even if a station were handed
    // out for ever.
    for (int step = 0; step < 100; ++step) {
        Charger* charger = levels.GetCharger();
        if (!charger) break;
        charger->ChargeCharger(20);
        filled.push_back(charger->Id());
    }
    // With capacities 20, 60 and 100, steps of 20 make 1, 3 and 5 charges. Filling a station opens
    // the next one, which is how GetCharger moves along the chain until it gives null.
    EXPECT_EQ(filled, (std::vector<int>{0, 1, 1, 1, 2, 2, 2, 2, 2}));
    EXPECT_EQ(levels.GetCharger(), nullptr);
    for (Charger* c : chargers) EXPECT_TRUE(c->IsReachedCapacity());

    // Charging stations earns nothing by itself, so the currency is still the starting 100 and the
    // target is what is missing.
    EXPECT_FALSE(levels.CheckNextLevelRequirements()) << "100 of 500";
    levels.UnlockNextCharger(2);  // the last one: nothing follows
    while (levels.Currency() < 500) levels.GainCurrency();
    // Gains of 10 go from 100 to exactly 500, so the price here is 0 and the purchase has to
    // succeed. The subtraction keeps the test on the exact target if a gain were to overshoot it.
    EXPECT_TRUE(levels.Purchase(levels.Currency() - 500));
    EXPECT_TRUE(levels.CheckNextLevelRequirements()) << "exactly the target, every station full";
}

TEST_F(Levels, OneStationShortOfItsCapacityByAnyAmountHoldsTheNextLevelBack) {
    // The currency is already at the target and the other two stations are full, so the missing
    // 0.01 is the one thing in the way.
    auto& levels = RunWith(LevelDefaults, Progression(500, 0, -1,
                                                      R"({"Id":0,"IsUnlocked":true,"ChargedAmount":20.0},)"
                                                      R"({"Id":1,"IsUnlocked":true,"ChargedAmount":59.99},)"
                                                      R"({"Id":2,"IsUnlocked":true,"ChargedAmount":100.0})"));
    EXPECT_FALSE(levels.CheckNextLevelRequirements());
    // The first station that is not full is handed out, even though a later one is full already.
    EXPECT_EQ(levels.GetCharger(), game.Chargers()[1]);
    game.Chargers()[1]->ChargeCharger(0.01f);
    EXPECT_TRUE(levels.CheckNextLevelRequirements());
}

TEST_F(Levels, ASuccessAdvancesTheStoredLevelAndClearsTheProgression) {
    auto& levels = game.Run();
    game.Chargers()[0]->ChargeCharger(20);
    levels.GainCurrency();
    // The files are read straight after this call: the listeners do their writing before Raise
    // returns.
    EventManager::LevelSuccessEvent.Raise();
    EXPECT_EQ(game.data.Read("progression.dat"), ProgressionDefaults);
    // The stored level is already the next one, while the level in play does not change until
    // RestartLevel loads what is stored.
    EXPECT_EQ(game.data.Read("level.dat"), R"({"CurrentLevelIndex":1,"CurrentLevelNo":2,"LevelIndicesToRepeat":[]})");
    EXPECT_EQ(game.LevelPath(), "levels/A1.json") << "the finished level stays until the restart";

    levels.RestartLevel();
    EXPECT_EQ(game.LevelPath(), "levels/A2.json");
    // The second level's own starting amount. The 110 earned in the first is not carried over.
    EXPECT_EQ(levels.Currency(), 200);
    EXPECT_EQ(levels.IncomeLevel(), 0);
    EXPECT_EQ(game.Chargers()[0]->ChargedAmount(), 0);
}

TEST_F(Levels, MendedAPauseAfterASuccessDoesNotCarryTheFinishedLevelIntoTheNext) {
    auto& levels = game.Run();
    // One charge of 20 fills station 0 and three more fill station 1, so there is progress that a
    // later save could carry over by mistake.
    for (int i = 0; i < 4; ++i) levels.GetCharger()->ChargeCharger(20);
    levels.GainCurrency();
    EventManager::LevelSuccessEvent.Raise();
    // Pausing and quitting both save in normal play. After a success they must leave the cleared
    // file alone, because the finished level's objects are still there to be saved.
    game.world->SetApplicationPaused(true);
    game.world->Quit();
    EXPECT_EQ(game.data.Read("progression.dat"), ProgressionDefaults);

    game.world->SetApplicationPaused(false);
    levels.RestartLevel();
    EXPECT_EQ(levels.Currency(), 200);
    EXPECT_EQ(game.Chargers()[0]->ChargedAmount(), 0);
    // Preparing the next level turned saving back on, so the same pause now writes.
    game.world->SetApplicationPaused(true);  // the new level saves again
    EXPECT_NE(game.data.Read("progression.dat"), ProgressionDefaults);
}

TEST_F(Levels, MendedAStoredChargerRecordThatFitsNoChargerIsSkippedWithAWarning) {
    // The record that fits nothing stands first, so the test also shows that the record after it
    // is still applied.
    auto& levels = RunWith(LevelDefaults, Progression(50, 0, -1,
                                                      R"({"Id":7,"IsUnlocked":true,"ChargedAmount":20.0},)"
                                                      R"({"Id":0,"IsUnlocked":true,"ChargedAmount":20.0})"));
    EXPECT_EQ(levels.GetCharger(), game.Chargers()[1]);
    EXPECT_TRUE(game.Chargers()[0]->IsReachedCapacity());
    EXPECT_EQ(Warnings(), std::vector<std::string>{
                              "progression.dat: the saved station 7 is not one of the level's 3 stations; skipped"});
}

TEST_F(Levels, MendedAStationSavedFullerThanItsCapacityIsFilledToIt) {
    // 1e38 still fits in a float, so the amount is read as a number and is then limited to the
    // capacity of 20.
    RunWith(LevelDefaults, Progression(50, 0, -1, R"({"Id":0,"IsUnlocked":true,"ChargedAmount":1e38})"));
    EXPECT_EQ(game.Chargers()[0]->ChargedAmount(), game.Chargers()[0]->ChargeCapacity());
    EXPECT_EQ(Warnings(), std::vector<std::string>{
                              "progression.dat: the saved station 0 holds more than its capacity 20; filled to it"});
}

TEST_F(Levels, MendedSaveDataStoresEveryFieldAndWritesTheFileOnceWithTheFullSequencesText) {
    auto& levels = game.Run();
    levels.GetCharger()->ChargeCharger(20);
    levels.GetCharger()->ChargeCharger(12.5f);
    levels.PurchaseIncome();
    levels.GainCurrency();
    game.world->SetApplicationPaused(true);
    // 100 less 30 plus the raised income of 15 is 85. Station 1 keeps its part charge of 12.5, and
    // station 2 is written even though it is locked and empty.
    EXPECT_EQ(game.data.Read("progression.dat"),
              SavedProgression(
                  85, 1, 36,
                  R"({"Id":0,"IsUnlocked":true,"ChargedAmount":20.0},{"Id":1,"IsUnlocked":true,"ChargedAmount":12.5},)"
                  R"({"Id":2,"IsUnlocked":false,"ChargedAmount":0.0})",
                  0));  // the windmill price is saved too: this level's windmills cost 0
}

TEST_F(Levels, SavingHappensOnPauseQuitAndDestructionButNotOnResume) {
    struct Case {
        const char* name;
        std::function<void(LevelGame&)> act;
        bool writes;
    };
    const std::vector<Case> cases = {
        {"resume",
         [](LevelGame& g) {
             // The pause writes the file, which is then put back to the defaults so that a write
             // made by the resume would show.
             g.world->SetApplicationPaused(true);
             g.data.Write("progression.dat", ProgressionDefaults);
             g.world->SetApplicationPaused(false);
         },
         false},
        {"pause", [](LevelGame& g) { g.world->SetApplicationPaused(true); }, true},
        {"quit", [](LevelGame& g) { g.world->Quit(); }, true},
        {"destroy", [](LevelGame& g) { g.Stop(); }, true},
    };
    for (const Case& c : cases) {
        // A separate game for each case, because quitting and stopping end the one they act on.
        LevelGame run;
        run.Run();
        // Changes the currency, so that a save differs from the default text it is compared with.
        run.levels->GainCurrency();
        c.act(run);
        const bool wrote = run.data.Read("progression.dat") != ProgressionDefaults;
        EXPECT_EQ(wrote, c.writes) << c.name;
    }
}

TEST_F(Levels, MendedAStoredLevelIndexOutsideItsListFallsBackToTheListsFirstLevel) {
    // The stored number chooses the list and the index the entry. Level 2 is still one of the 3
    // authored levels, so index 9 is held against that list.
    RunWith(R"({"CurrentLevelIndex":9,"CurrentLevelNo":2,"LevelIndicesToRepeat":[]})", ProgressionDefaults);
    EXPECT_EQ(game.LevelPath(), "levels/A1.json");
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{
                  "level.dat: the saved level is outside the level list (3 levels); playing the first of them"}));

    // Number 6 is past the authored levels, so index 5 is held against the 2 repeat levels. The
    // number itself is kept.
    RunWith(R"({"CurrentLevelIndex":5,"CurrentLevelNo":6,"LevelIndicesToRepeat":[]})", ProgressionDefaults);
    EXPECT_EQ(game.LevelPath(), "levels/R1.json");
    EXPECT_EQ(game.levels->CurrentLevelNo(), 6);
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{
                  "level.dat: the saved level is outside the repeat levels (2 levels); playing the first of them"}));
}

TEST_F(Levels, MendedAStaleLevelIndexIsStoredOnceSoTheFollowingLevelsPlayInOrder) {
    struct Case {
        const char* level;
        std::vector<std::string> played;  // this level and the ones after it
        const char* warning;
        bool thenAFreshPass = false;  // the two levels after `played` are one shuffled pass
    };
    // In the first case index 4 falls back to R1, and of [3,2,0] only 0 remains, which brings R1
    // once more before a fresh pass begins. In the last case index 1 is valid and plays R2, 5 is
    // dropped, and 0 brings R1.
    const std::vector<Case> cases = {
        {R"({"CurrentLevelIndex":4,"CurrentLevelNo":5,"LevelIndicesToRepeat":[3,2,0]})",
         {"levels/R1.json", "levels/R1.json"},
         "level.dat: the saved level is outside the repeat levels (2 levels); playing the first of them; "
         "dropped 2 saved repeat entries outside the repeat levels (2 levels)",
         true},
        {R"({"CurrentLevelIndex":7,"CurrentLevelNo":1,"LevelIndicesToRepeat":[]})",
         {"levels/A1.json", "levels/A2.json", "levels/A3.json"},
         "level.dat: the saved level is outside the level list (3 levels); playing the first of them"},
        {R"({"CurrentLevelIndex":1,"CurrentLevelNo":4,"LevelIndicesToRepeat":[5,0]})",
         {"levels/R2.json", "levels/R1.json"},
         "level.dat: dropped 1 saved repeat entries outside the repeat levels (2 levels)"},
    };
    for (const Case& c : cases) {
        RunWith(c.level, ProgressionDefaults);
        std::vector<std::string> played{game.LevelPath()};
        LevelSaveManager& stored = game.dataManager->LevelSaveManager();
        // Starts at 1 because the first entry is the level RunWith has already loaded.
        for (std::size_t i = 1; i < c.played.size(); ++i) {
            game.Advance();
            played.push_back(game.LevelPath());
        }
        EXPECT_EQ(played, c.played) << c.level;
        if (c.thenAFreshPass) {
            std::set<std::string> pass;
            for (int i = 0; i < 2; ++i) {
                game.Advance();
                pass.insert(game.LevelPath());
            }
            EXPECT_EQ(pass, (std::set<std::string>{"levels/R1.json", "levels/R2.json"})) << c.level;
        }
        // The log is not cleared between the levels, so a fallback that was not stored would warn
        // again at the next change and show up here.
        EXPECT_EQ(Warnings(), (std::vector<std::string>{c.warning})) << "one warning, at the mend: " << c.level;
        for (std::int32_t i : stored.LevelIndicesToRepeat()) EXPECT_TRUE(i == 0 || i == 1) << c.level;
        game.Stop();
    }
}

TEST_F(Levels, SkipLevelAdvancesWithoutClearingTheProgression) {
    auto& levels = game.Run();
    levels.GainCurrency();
    // The pause stores the 110 earned so far and the resume lets play go on. The text read next is
    // what the skip has to leave untouched.
    game.world->SetApplicationPaused(true);
    game.world->SetApplicationPaused(false);
    const std::string saved = game.data.Read("progression.dat");
    game.journal.clear();
    levels.SkipLevel();
    EXPECT_EQ(game.LevelPath(), "levels/A2.json");
    EXPECT_EQ(levels.CurrentLevelNo(), 2);
    // The second level would start with 200 on its own. Since the progression was not cleared, the
    // stored 110 is restored into it.
    EXPECT_EQ(levels.Currency(), 110) << "the stored currency";
    EXPECT_EQ(game.data.Read("progression.dat"), saved);
    EXPECT_EQ(game.journal.front(), "Reset");
}

TEST_F(Levels, ResetDestroysTheLevelsObjectsAtTheEndOfTheFrame) {
    auto& levels = game.Run();
    // A handle that can tell whether its object still exists, which a plain pointer could not do
    // once the object is destroyed.
    engine::Ref<LevelFacade> first(levels.LevelFacade());
    levels.RestartLevel();
    // The new level is built within the same frame, so for the rest of that frame the objects of
    // both levels exist side by side.
    EXPECT_TRUE(first.Exists()) << "destroyed at the end of the frame";
    game.world->Tick(0.02);
    EXPECT_FALSE(first.Exists());
    EXPECT_TRUE(levels.LevelFacade());
    EXPECT_EQ(levels.LevelFacade()->GetTransform().Parent()->GetGameObject().Name(), "LevelParent");
}

TEST_F(Levels, DebugModeUsesTheAuthoredLevelAndNumberButStillAdvancesTheStore) {
    std::string game_json = StandardContent().at("templates/Game.json");
    // Replacing zero characters inserts the text in front of the key, which is why it ends with a
    // comma.
    game_json.replace(game_json.find("\"_levelParent\""), 0,
                      R"("_debugMode": true, "_levelSettings": "levels/R2.json", "_currentLevelNo": 42, )");
    game.Write("templates/Game.json", game_json);
    auto& levels =
        RunWith(R"({"CurrentLevelIndex":1,"CurrentLevelNo":2,"LevelIndicesToRepeat":[]})", ProgressionDefaults);
    EXPECT_EQ(game.LevelPath(), "levels/R2.json");
    EXPECT_EQ(levels.CurrentLevelNo(), 42);
    EventManager::LevelSuccessEvent.Raise();
    // The advance starts from the stored index 1 and number 2. Neither the authored level nor the
    // number 42 finds its way into the file.
    EXPECT_EQ(game.data.Read("level.dat"), R"({"CurrentLevelIndex":2,"CurrentLevelNo":3,"LevelIndicesToRepeat":[]})");
}

TEST_F(Levels, NothingIsSavedOnceTheLevelsObjectsAreGone) {
    auto& levels = game.Run();
    levels.GainCurrency();
    // The destruction takes effect with the tick that follows, and the assertion below makes sure
    // of it before the saves are tried.
    game.world->Destroy(levels.LevelFacade()->GetGameObject());
    game.world->Tick(0.02);
    ASSERT_EQ(levels.LevelFacade(), nullptr);
    game.world->SetApplicationPaused(true);
    game.world->Quit();
    // The gained currency never reached the file. With the level's objects gone there is nothing
    // complete to store, so what was there before is kept.
    EXPECT_EQ(game.data.Read("progression.dat"), ProgressionDefaults);
}

// Mended: a crash between the two writes of a level change (level.dat, then progression.dat)
// started the next level from the finished level's currency, chargers and windmills.
// The data folder is copied as it stands when the named file is about to be written, and
// the game starts again on that copy.
struct CutLevelChange {
    const char* name;
    const char* cutAt;  // the file whose write the crash prevents
    int occurrence;     // that file's first or second write of the change
    const char* levelPath;
    // True when the next start must show the finished level with its currency and full stations,
    // false when it must show the next level fresh.
    bool finishedLevelKept;
    // True when the start has to clear a leftover progression, which it reports with a single
    // warning.
    bool warns;
};

// Lets the test framework print a failing case by its name.
std::ostream& operator<<(std::ostream& out, const CutLevelChange& c) { return out << c.name; }

class CutLevelChanges : public Levels, public ::testing::WithParamInterface<CutLevelChange> {};

TEST_P(CutLevelChanges, TheNextStartIsTheFinishedLevelOrTheNextOneFreshNeverAMix) {
    const CutLevelChange& c = GetParam();
    auto& levels = game.Run();
    // 100 is at least the capacity of each station, so one charge fills one and GetCharger moves
    // to the next.
    for (int i = 0; i < 3; ++i) levels.GetCharger()->ChargeCharger(100);
    // 60 gains of 10 on top of 100 give 700, above the target of 500.
    for (int i = 0; i < 60; ++i) levels.GainCurrency();
    ASSERT_TRUE(levels.CheckNextLevelRequirements());
    // Copied, because the controller is gone after the Stop below and the value is needed after
    // the new start.
    const int currency = levels.Currency();
    game.world->SetApplicationPaused(true);  // the finished level reaches progression.dat
    game.world->SetApplicationPaused(false);

    std::map<std::filesystem::path, std::string> atCrash;
    int writes = 0;
    // The change itself runs to its end. The crash is played by copying the folder at the moment a
    // write opens its file, when the earlier writes are done and this one has changed nothing.
    engine::FileIO::SetFaultHook([&](engine::WriteStep step, const std::string& path) {
        if (step != engine::WriteStep::Open || std::filesystem::path(path).filename() != c.cutAt) return;
        // The mark's file is written twice in one change, once to set the mark and once to remove
        // it, so the count picks the one that is meant.
        if (++writes != c.occurrence) return;
        for (const auto& entry : std::filesystem::directory_iterator(game.data.temp.Path()))
            atCrash[entry.path().filename()] = engine::FileIO::ReadText(entry.path().string());
    });
    EventManager::LevelSuccessEvent.Raise();
    // Removed at once, since it refers to local variables and must not see the writes made by
    // stopping the game.
    engine::FileIO::SetFaultHook({});
    ASSERT_FALSE(atCrash.empty()) << "no such write";
    game.Stop();
    // Emptied after the Stop, so that neither the completed change nor a save made while stopping
    // is mixed with the copied files.
    for (const auto& entry : std::filesystem::directory_iterator(game.data.temp.Path()))
        std::filesystem::remove(entry.path());
    for (const auto& [name, text] : atCrash) game.data.Write(name.string(), text);
    log.Clear();

    auto& again = game.Run();
    EXPECT_EQ(game.LevelPath(), c.levelPath);
    if (c.finishedLevelKept) {
        EXPECT_EQ(again.Currency(), currency);
        EXPECT_TRUE(again.CheckNextLevelRequirements()) << "the next level is offered again";
    } else {
        // The second level's own starting amount. The 700 of the finished level would mean a mix
        // of the two.
        EXPECT_EQ(again.Currency(), 200);
        EXPECT_EQ(again.IncomeLevel(), 0);
        for (Charger* charger : game.Chargers()) EXPECT_EQ(charger->ChargedAmount(), 0);
        EXPECT_EQ(game.data.Read("progression.dat"), ProgressionDefaults);
    }
    if (c.warns) {
        ASSERT_EQ(Warnings().size(), 1u);
        EXPECT_NE(Warnings()[0].find("progression.dat: the change to level 2 was cut short"), std::string::npos)
            << Warnings()[0];
    } else {
        EXPECT_EQ(Warnings(), std::vector<std::string>{}) << "nothing to mend";
    }
    // However the start settled the matter, the mark must be gone, or a later start would take it
    // for another cut change.
    EXPECT_FALSE(game.world->Prefs().HasKey(DataManager::LevelChangeKey));
}

// The rows follow the order of writes: the mark in prefs.json, level.dat, progression.dat, then
// the mark's removal. Up to level.dat the finished level still stands. Between the two files the
// level is new and the progression old, so it is cleared with a warning. At the last step both
// files are already right, and the leftover mark is removed without one.
INSTANTIATE_TEST_SUITE_P(
    EachWrite, CutLevelChanges,
    ::testing::Values(CutLevelChange{"BeforeTheMark", "prefs.json", 1, "levels/A1.json", true, false},
                      CutLevelChange{"BeforeLevelDat", "level.dat", 1, "levels/A1.json", true, false},
                      CutLevelChange{"BetweenTheTwo", "progression.dat", 1, "levels/A2.json", false, true},
                      CutLevelChange{"BeforeTheMarkIsRemoved", "prefs.json", 2, "levels/A2.json", false, false}),
    [](const ::testing::TestParamInfo<CutLevelChange>& info) { return std::string(info.param.name); });

TEST_F(Levels, ACompleteLevelChangeLeavesNoMarkAndTheNextStartWarnsOfNothing) {
    game.Run();
    game.Advance();
    // The mark exists only during the change, so its absence tells the next start that both files
    // belong together.
    EXPECT_FALSE(game.world->Prefs().HasKey(DataManager::LevelChangeKey));
    game.Stop();
    log.Clear();
    game.Run();
    EXPECT_EQ(game.LevelPath(), "levels/A2.json");
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
}
