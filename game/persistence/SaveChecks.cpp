/*
 * Tests a freshly parsed record in memory and mends what it can in place, so the caller's record
 * may come back changed while the file itself is not written here. In both CheckLoaded overloads
 * the checks that throw come first, so a record refused with SaveFormatError has not been altered
 * and no fallback has been logged for it. The lists are checked entry by entry and stop at the
 * first fault; the fallbacks after them are independent steps that each log the rejected value and
 * then replace it.
 */
#include "game/persistence/SaveChecks.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "game/persistence/LevelSaveData.h"
#include "game/persistence/ProgressionSaveData.h"
#include "game/persistence/SaveFormatError.h"

namespace game {

namespace {

// More income upgrades than a price that doubles from 1 could reach in 32 bits, many times over.
constexpr std::int32_t MostIncomeLevels = 100000;

// Only logs. The caller puts in the replacement afterwards, since the message quotes the value
// being rejected.
void FallBack(const std::string& path, const std::string& what) {
    engine::Log::Warning(fmt::format("{}: {}", path, what));
}

void CheckWindmills(const ProgressionSaveData& record) {
    std::set<std::int32_t> points;
    for (std::size_t i = 0; i < record.Windmills.size(); ++i) {
        const WindmillSaveData& windmill = record.Windmills[i];
        // The same form as the reader's pointers, counted from 0: a bad level on the second
        // windmill is reported at /Windmills/1/Level.
        const std::string at = fmt::format("/Windmills/{}", i);
        if (windmill.Id < 0)
            throw SaveFormatError(at + "/Id", fmt::format("a windmill stands on point {}, below 0", windmill.Id));
        // insert() reports false for an Id already in the set, so the later entry is blamed: Ids
        // 3, 5, 3 throw at /Windmills/2/Id.
        if (!points.insert(windmill.Id).second)
            throw SaveFormatError(at + "/Id", fmt::format("two windmills stand on point {}", windmill.Id));
        if (windmill.Level < 1)
            throw SaveFormatError(at + "/Level", fmt::format("a windmill of level {}, below 1", windmill.Level));
        // isfinite is needed beside the comparison, because NaN < 0 is false and would pass. 0 is
        // accepted; it is also the field's default when the file lacks it.
        if (!std::isfinite(windmill.LastGenerationTime) || windmill.LastGenerationTime < 0)
            throw SaveFormatError(at + "/LastGenerationTime", "a windmill last produced before 1970");
    }
}

void CheckChargers(const ProgressionSaveData& record) {
    std::set<std::int32_t> ids;
    for (std::size_t i = 0; i < record.Chargers.size(); ++i) {
        const ChargerSaveData& charger = record.Chargers[i];
        const std::string at = fmt::format("/Chargers/{}", i);
        if (charger.Id < 0)
            throw SaveFormatError(at + "/Id", fmt::format("station {} is numbered below 0", charger.Id));
        if (!ids.insert(charger.Id).second)
            throw SaveFormatError(at + "/Id", fmt::format("station {} is saved twice", charger.Id));
        // Negative zero passes both this test and the locked one below. The reader can store it
        // for a tiny negative number.
        if (!std::isfinite(charger.ChargedAmount) || charger.ChargedAmount < 0)
            throw SaveFormatError(at + "/ChargedAmount", fmt::format("station {} holds a negative charge", charger.Id));
        // A station is opened before it is filled: a locked one is always empty.
        if (!charger.IsUnlocked && charger.ChargedAmount > 0)
            throw SaveFormatError(at + "/ChargedAmount",
                                  fmt::format("station {} is locked but holds charge", charger.Id));
    }
}

}  // namespace

void CheckLoaded(LevelSaveData& record, const std::string& path) {
    if (record.CurrentLevelNo < 1)
        throw SaveFormatError("/CurrentLevelNo",
                              fmt::format("the saved level number {} is below 1", record.CurrentLevelNo));
    // Only the lower bound is tested; the length of the level list is not known here.
    if (record.CurrentLevelIndex < 0) {
        FallBack(path, fmt::format(
                           "the saved level's place in the level list ({}) is below 0; playing the list's first level",
                           record.CurrentLevelIndex));
        record.CurrentLevelIndex = 0;
    }
    std::set<std::int32_t> repeats;
    for (std::int32_t index : record.LevelIndicesToRepeat) {
        // A negative index short-circuits before the insert. With 2, 5, 2 the third insert fails
        // and the whole list is dropped, not just the repeated entry.
        if (index >= 0 && repeats.insert(index).second) continue;
        FallBack(path, fmt::format("the repeat levels still to play name level {} {}; starting a fresh round of them",
                                   index, index < 0 ? "below 0" : "twice"));
        // Clearing invalidates the iterators of the loop that is running, so the break must follow
        // at once.
        record.LevelIndicesToRepeat.clear();
        break;
    }
}

void CheckLoaded(ProgressionSaveData& record, const std::string& path) {
    CheckWindmills(record);
    CheckChargers(record);
    // -1 is what this fallback itself stores, so it passes without a warning; -2 is the first
    // value to be replaced.
    if (record.Currency < -1) {
        FallBack(path, fmt::format("the saved currency {} is below 0; starting from the level's initial currency",
                                   record.Currency));
        record.Currency = -1;
    }
    if (record.IncomeLevel < 0 || record.IncomeLevel > MostIncomeLevels) {
        FallBack(path, fmt::format("the saved count of income upgrades ({}) is out of range; starting with none",
                                   record.IncomeLevel));
        record.IncomeLevel = 0;
        // The price belongs to the rejected count, so it goes too. With the count now 0 the next
        // check is skipped, and one bad count gives one warning.
        record.IncomeCost = -1;
    }
    // Prices may be 0 (a level can make them free), never negative: buying would pay the player.
    if (record.IncomeLevel != 0 && record.IncomeCost < 0) {
        FallBack(path,
                 fmt::format("the saved income upgrade price {} is below 0; the price starts over", record.IncomeCost));
        record.IncomeCost = -1;
    }
    // As with the currency, -1 passes silently as the value stored by the fallback, and 0 passes
    // as a free windmill.
    if (record.WindmillCost < -1) {
        FallBack(path, fmt::format("the saved windmill price {} is below 0; worked out again from the windmills",
                                   record.WindmillCost));
        record.WindmillCost = -1;
    }
}

}  // namespace game
