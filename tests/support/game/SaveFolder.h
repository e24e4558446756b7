// Test support for the save files: a fresh data folder, a manual wall clock, the
// default texts, and the table of damaged files every loader must survive.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/io/FileIO.h"
#include "game/persistence/SaveLocation.h"
#include "support/TempFolder.h"

namespace save_testing {

// The index counts from 0 and the level number from 1, so a new game has 0 and 1 here. Key order
// and spacing matter wherever the text is compared as a whole.
inline const std::string LevelDefaults = R"({"CurrentLevelIndex":0,"CurrentLevelNo":1,"LevelIndicesToRepeat":[]})";
// Currency and both costs start at -1, which keeps an untouched record distinct from one whose
// currency has been spent down to 0.
inline const std::string ProgressionDefaults =
    R"({"Windmills":[],"Chargers":[],"Currency":-1,"IncomeLevel":0,"IncomeCost":-1,"WindmillCost":-1,)"
    R"("SavedAt":0.0,"OfflinePayout":0})";
// A record with varied values: windmill ids with a gap (0 and 3), two unlocked chargers and a
// locked one. An income cost of 36 is 30 raised once by 1.2, in step with income level 1. The
// fractions .25 and .5 are exact in binary, so they come back from a load and save unchanged.
inline const std::string ProgressionInPlay = R"({"Windmills":[{"Id":0,"Level":2,"LastGenerationTime":1712000000.25},)"
                                             R"({"Id":3,"Level":1,"LastGenerationTime":1712000001.5}],)"
                                             R"("Chargers":[{"Id":0,"IsUnlocked":true,"ChargedAmount":40.0},)"
                                             R"({"Id":1,"IsUnlocked":true,"ChargedAmount":12.5},)"
                                             R"({"Id":2,"IsUnlocked":false,"ChargedAmount":0.0}],)"
                                             R"("Currency":125,"IncomeLevel":1,"IncomeCost":36,"WindmillCost":-1,)"
                                             R"("SavedAt":0.0,"OfflinePayout":0})";

// The clock's reading as the suffix of a set-aside copy.
inline const std::string CorruptSuffix = ".corrupt-20260304T050607Z";

// The clock starts at the very moment spelled out in CorruptSuffix; change one and the other must
// follow. A test that moves the clock gets another suffix.
struct SaveFolder {
    testing_support::TempFolder temp;
    engine::ManualWallClock clock{engine::DateTime::FromCivil(2026, 3, 4, 5, 6, 7)};

    // The result points at this folder's clock, so the SaveFolder must outlive it and stay where
    // it is.
    game::SaveLocation Location() const { return {temp.Path(), &clock}; }
    std::string Path(const std::string& name) const { return temp.File(name); }
    void Write(const std::string& name, const std::string& text) const {
        engine::FileIO::WriteTextAtomic(Path(name), text);
    }
    std::string Read(const std::string& name) const { return engine::FileIO::ReadText(Path(name)); }
};

// A progression.dat that cannot be used, and a word of why that the warning must carry.
struct DamagedFile {
    // Letters only, so it can also serve as the name of a test case.
    const char* name;
    std::string text;
    std::string reason;
};

// The cases go from text that is no JSON, through a wrong top level, to single bad fields, whose
// paths count from 0: "/Windmills/1/Level" is the second windmill. The integer limits are missed
// by one: 2147483648 is the largest 32-bit value plus 1. 1e39 fits a double but not a float, so
// the field is named, while 1e400 overflows even a double and fails as a number. The 100000
// brackets are balanced, so depth alone is what rejects them.
inline std::vector<DamagedFile> DamagedProgressionFiles() {
    return {
        {"Empty", "", "empty"},
        {"OnlySpaces", " \n\t ", "unexpected end of input"},
        {"NotJson", "not a save file", "syntax error"},
        {"CutShort", R"({"Windmills":[{"Id":0,"Lev)", "syntax error"},
        {"TopLevelArray", "[1,2,3]", "expected an object, found an array"},
        {"TopLevelNull", "null", "expected an object, found null"},
        {"CurrencyText", R"({"Currency":"abc"})", "/Currency: expected a 32-bit integer, found a string"},
        {"CurrencyFraction", R"({"Currency":1.5})", "/Currency: expected a 32-bit integer, found 1.5"},
        {"CurrencyTooLarge", R"({"Currency":2147483648})", "/Currency: 2147483648 is out of 32-bit integer range"},
        {"CurrencyTooSmall", R"({"Currency":-2147483649})", "/Currency: -2147483649 is out of 32-bit integer range"},
        {"WindmillsNotAList", R"({"Windmills":{}})", "/Windmills: expected an array, found an object"},
        {"WindmillNotARecord", R"({"Windmills":[7]})", "/Windmills/0: expected an object, found 7"},
        {"WindmillLevelText", R"({"Windmills":[{"Id":0},{"Level":"2"}]})",
         "/Windmills/1/Level: expected a 32-bit integer"},
        {"ChargerFlagNumber", R"({"Chargers":[{"IsUnlocked":1}]})",
         "/Chargers/0/IsUnlocked: expected true or false, found 1"},
        {"TimeBeyondDouble", R"({"Windmills":[{"LastGenerationTime":1e400}]})", "number overflow"},
        {"NestedDeep", R"({"Notes":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper than any save record"},
        {"ChargeBeyondFloat", R"({"Chargers":[{"ChargedAmount":1e39}]})",
         "/Chargers/0/ChargedAmount: 1e39 is out of 32-bit float range"},
    };
}

}  // namespace save_testing
