// ProgressionSaveData: the state of the level being played (progression.dat).
#pragma once
#include <cstdint>
#include <tuple>
#include <vector>

#include "game/persistence/ChargerSaveData.h"
#include "game/persistence/SaveField.h"
#include "game/persistence/WindmillSaveData.h"

namespace game {

struct ProgressionSaveData {
    std::vector<WindmillSaveData> Windmills;
    std::vector<ChargerSaveData> Chargers;
    // Negative: none stored, the level's initial currency applies.
    std::int32_t Currency = -1;
    std::int32_t IncomeLevel = 0;
    // Only read while IncomeLevel is not 0.
    std::int32_t IncomeCost = -1;
    // -1: none stored, derived again on load.
    std::int32_t WindmillCost = -1;
    // The wall clock (TotalSeconds) of the last write; 0: never written. Time away is
    // counted from it.
    double SavedAt = 0;
    // Earned while away, shown on the welcome-back panel and not yet taken: stored with the
    // rest of the level in one write, so a crash neither loses it nor pays it twice.
    std::int32_t OfflinePayout = 0;

    static constexpr auto Fields() {
        return std::tuple{
            SaveField{"Windmills", &ProgressionSaveData::Windmills},
            SaveField{"Chargers", &ProgressionSaveData::Chargers},
            SaveField{"Currency", &ProgressionSaveData::Currency},
            SaveField{"IncomeLevel", &ProgressionSaveData::IncomeLevel},
            SaveField{"IncomeCost", &ProgressionSaveData::IncomeCost},
            SaveField{"WindmillCost", &ProgressionSaveData::WindmillCost},
            SaveField{"SavedAt", &ProgressionSaveData::SavedAt},
            SaveField{"OfflinePayout", &ProgressionSaveData::OfflinePayout},
        };
    }
    friend bool operator==(const ProgressionSaveData&, const ProgressionSaveData&) = default;
};

}  // namespace game
