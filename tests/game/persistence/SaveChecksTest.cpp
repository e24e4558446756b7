// Saves that parse but hold what no game could have written: each is set aside as a damaged
// file is (and the game starts from the defaults), or, where one value alone is out of
// range, that value falls back with a warning in the game's own words. A file the game wrote
// always loads unchanged.
#include "game/persistence/SaveChecks.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/io/SaveStatus.h"
#include "game/persistence/JsonSerializer.h"
#include "game/persistence/LevelSaveData.h"
#include "game/persistence/ProgressionSaveData.h"
#include "support/game/SaveFolder.h"

using namespace game;
using namespace save_testing;

namespace {

// One row of the table: the text to put in a file and the expected outcome. With setAside the file
// is moved away and the defaults take over; without it the file stays in use and only the bad
// value is replaced.
struct WrongSave {
    // Also serves as the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string file;  // "level.dat" or "progression.dat"
    std::string text;
    bool setAside;
    std::string warning;  // a part of the one warning
};

// GoogleTest uses this to print the parameter, so a failure shows the row's name instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const WrongSave& w) { return out << w.name; }

std::vector<WrongSave> WrongSaves() {
    const std::string level = "level.dat", progression = "progression.dat";
    // Each row must lead to exactly one warning, so it holds a single fault. Properties left out,
    // as in {"Currency":-5}, take their defaults without a warning of their own. The rows set
    // aside come first: a foreign file, or windmills, stations or a level number that cannot be.
    // The rows that fall back follow, where a price, count, index or repeat list can be replaced
    // without giving up the rest.
    return {
        {"NoneOfTheKeys", progression, R"({"Score":3,"Name":1})", true, "none of its properties belong in this file"},
        {"LevelDatInProgressionsPlace", progression, LevelDefaults, true, "none of its properties belong in this file"},
        {"ProgressionDatInLevelsPlace", level, ProgressionInPlay, true, "none of its properties belong in this file"},
        {"NegativeLevelNumber", level, R"({"CurrentLevelIndex":0,"CurrentLevelNo":-5,"LevelIndicesToRepeat":[]})", true,
         "the saved level number -5 is below 1"},
        {"NegativeWindmillPoint", progression, R"({"Windmills":[{"Id":-1,"Level":1,"LastGenerationTime":0.0}]})", true,
         "a windmill stands on point -1"},
        {"TwoWindmillsOnOnePoint", progression,
         R"({"Windmills":[{"Id":2,"Level":1,"LastGenerationTime":0.0},{"Id":2,"Level":3,"LastGenerationTime":0.0}]})",
         true, "two windmills stand on point 2"},
        {"WindmillOfLevelZero", progression, R"({"Windmills":[{"Id":0,"Level":0,"LastGenerationTime":0.0}]})", true,
         "a windmill of level 0"},
        {"WindmillBefore1970", progression, R"({"Windmills":[{"Id":0,"Level":1,"LastGenerationTime":-5.0}]})", true,
         "before 1970"},
        {"NegativeCharge", progression, R"({"Chargers":[{"Id":0,"IsUnlocked":true,"ChargedAmount":-5.0}]})", true,
         "station 0 holds a negative charge"},
        {"LockedStationHoldingCharge", progression,
         R"({"Chargers":[{"Id":1,"IsUnlocked":false,"ChargedAmount":1e38}]})", true,
         "station 1 is locked but holds charge"},
        {"StationTwice", progression,
         R"({"Chargers":[{"Id":0,"IsUnlocked":true,"ChargedAmount":1.0},)"
         R"({"Id":0,"IsUnlocked":true,"ChargedAmount":2.0}]})",
         true, "station 0 is saved twice"},
        {"NegativeWindmillPrice", progression, R"({"Currency":10,"WindmillCost":-5})", false,
         "the saved windmill price -5"},
        {"NegativeIncomeLevel", progression, R"({"Currency":10,"IncomeLevel":-2,"IncomeCost":40})", false,
         "the saved count of income upgrades (-2)"},
        {"NegativeIncomePrice", progression, R"({"Currency":10,"IncomeLevel":2,"IncomeCost":-5})", false,
         "the saved income upgrade price -5 is below 0"},
        {"CurrencyBelowNone", progression, R"({"Currency":-5})", false, "the saved currency -5"},
        {"NegativeLevelIndex", level, R"({"CurrentLevelIndex":-3,"CurrentLevelNo":2,"LevelIndicesToRepeat":[]})", false,
         "the saved level's place in the level list (-3)"},
        {"RepeatListTwice", level, R"({"CurrentLevelIndex":0,"CurrentLevelNo":9,"LevelIndicesToRepeat":[1,1]})", false,
         "the repeat levels still to play name level 1 twice"},
    };
}

// Opens the file once and hands the status on, which gathers the names of set-aside copies across
// calls.
template <class T>
T Load(const SaveFolder& folder, const std::string& file, engine::SaveStatus& status) {
    JsonSerializer<T> serializer(folder.Path(file), folder.clock, &status);
    // Returned by value, so the record stays usable after the local serializer is gone.
    return serializer.Data();
}

// The plain tests below share this suite name without using the class. That does not clash,
// because the parameterized tests are registered under the prefix Table/.
class WrongButValidSaves : public ::testing::TestWithParam<WrongSave> {};

}  // namespace

TEST_P(WrongButValidSaves, AreSetAsideOrFallBackWithAWarning) {
    const WrongSave& w = GetParam();
    SaveFolder folder;
    engine::SaveStatus status;
    engine::LogCapture log;
    folder.Write(w.file, w.text);
    const bool level = w.file == "level.dat";
    // Only one of the two records is loaded. The other keeps its defaults, which lets the
    // set-aside branch compare both without asking which file it was.
    LevelSaveData levelRecord;
    ProgressionSaveData progressionRecord;
    if (level)
        levelRecord = Load<LevelSaveData>(folder, w.file, status);
    else
        progressionRecord = Load<ProgressionSaveData>(folder, w.file, status);

    const auto warnings = log.Texts(engine::LogLevel::Warning);
    // Guards the index below and shows that one fault is not reported twice.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(w.warning), std::string::npos) << warnings[0];
    if (w.setAside) {
        EXPECT_EQ(folder.Read(w.file + CorruptSuffix), w.text) << "the original is kept";
        EXPECT_EQ(folder.Read(w.file), level ? LevelDefaults : ProgressionDefaults);
        // The status lists the bare file name with its suffix, not the full path.
        EXPECT_EQ(status.SetAsideCopies(), std::vector<std::string>{w.file + CorruptSuffix});
        EXPECT_EQ(levelRecord, LevelSaveData{});
        EXPECT_EQ(progressionRecord, ProgressionSaveData{});
    } else {
        // A value that falls back must not cost the player the file, so neither a copy nor an
        // entry in the status may appear.
        EXPECT_FALSE(engine::FileIO::Exists(folder.Path(w.file + CorruptSuffix)));
        EXPECT_TRUE(status.SetAsideCopies().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WrongButValidSaves, ::testing::ValuesIn(WrongSaves()),
                         [](const auto& info) { return info.param.name; });

TEST(WrongButValidSaves, ASingleValueFallsBackToWhatTheGameWouldUse) {
    SaveFolder folder;
    engine::SaveStatus status;
    engine::LogCapture log;
    // Two prices are wrong in the same file. Each falls back to -1 by itself, and neither affects
    // the currency or the income level beside it.
    folder.Write("progression.dat", R"({"Currency":10,"IncomeLevel":2,"IncomeCost":-5,"WindmillCost":-5})");
    const auto record = Load<ProgressionSaveData>(folder, "progression.dat", status);
    EXPECT_EQ(record.Currency, 10) << "the rest is kept";
    EXPECT_EQ(record.IncomeLevel, 2);
    EXPECT_EQ(record.IncomeCost, -1);
    EXPECT_EQ(record.WindmillCost, -1);

    // The index -3 becomes 0 while level number 8 is kept. One bad entry empties the whole repeat
    // list, so the valid 2 goes together with the -1.
    folder.Write("level.dat", R"({"CurrentLevelIndex":-3,"CurrentLevelNo":8,"LevelIndicesToRepeat":[2,-1]})");
    const auto levels = Load<LevelSaveData>(folder, "level.dat", status);
    EXPECT_EQ(levels.CurrentLevelNo, 8);
    EXPECT_EQ(levels.CurrentLevelIndex, 0);
    EXPECT_TRUE(levels.LevelIndicesToRepeat.empty());
}

TEST(WrongButValidSaves, EveryFileTheGameWritesLoadsUnchangedAndSilently) {
    SaveFolder folder;
    engine::SaveStatus status;
    engine::LogCapture log;
    // The rows sit at the edges of the checks: the largest 32-bit value as level number, currency
    // and price, index 0 in a repeat list, a locked station with a charge of exactly 0, and a
    // price of -1, which is accepted although -5 is not.
    const std::vector<std::pair<std::string, std::string>> written = {
        {"level.dat", LevelDefaults},
        {"level.dat", R"({"CurrentLevelIndex":4,"CurrentLevelNo":5,"LevelIndicesToRepeat":[1,0]})"},
        {"level.dat", R"({"CurrentLevelIndex":2,"CurrentLevelNo":2147483647,"LevelIndicesToRepeat":[]})"},
        {"progression.dat", ProgressionDefaults},
        {"progression.dat", ProgressionInPlay},
        {"progression.dat", R"({"Windmills":[],"Chargers":[{"Id":0,"IsUnlocked":true,"ChargedAmount":0.0},)"
                            R"({"Id":1,"IsUnlocked":false,"ChargedAmount":0.0}],"Currency":0,"IncomeLevel":0,)"
                            R"("IncomeCost":-1,"WindmillCost":-1,"SavedAt":0.0,"OfflinePayout":0})"},
        {"progression.dat",
         R"({"Windmills":[],"Chargers":[],"Currency":2147483647,"IncomeLevel":40,"IncomeCost":2147483647,)"
         R"("WindmillCost":-1,"SavedAt":0.0,"OfflinePayout":0})"},
    };
    for (const auto& [file, text] : written) {
        // Several rows share a file name, so the text is what tells a failing row apart.
        SCOPED_TRACE(text);
        folder.Write(file, text);
        if (file == "level.dat") {
            JsonSerializer<LevelSaveData> serializer(folder.Path(file), folder.clock, &status);
            // Loading leaves a good file as it is, so comparing right after it would prove little.
            // Saving writes the loaded record back, and a value altered on the way in then shows
            // as a difference in the text.
            serializer.SaveData();
        } else {
            JsonSerializer<ProgressionSaveData> serializer(folder.Path(file), folder.clock, &status);
            serializer.SaveData();
        }
        EXPECT_EQ(folder.Read(file), text);
    }
    // The log and the status gather over all rows and are not cleared between them, so one check
    // after the loop covers every row.
    EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
    EXPECT_TRUE(status.SetAsideCopies().empty());
}
