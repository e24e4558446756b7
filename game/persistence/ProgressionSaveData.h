// ProgressionSaveData: the state of the level being played (progression.dat).
#pragma once
#include <cstdint>
#include <tuple>
#include <vector>

#include "game/persistence/ChargerSaveData.h"
#include "game/persistence/SaveField.h"
#include "game/persistence/WindmillSaveData.h"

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

    static constexpr auto Fields() {
        return std::tuple{
            SaveField{"Windmills", &ProgressionSaveData::Windmills},
            SaveField{"Chargers", &ProgressionSaveData::Chargers},
            SaveField{"Currency", &ProgressionSaveData::Currency},
            SaveField{"IncomeLevel", &ProgressionSaveData::IncomeLevel},
            SaveField{"IncomeCost", &ProgressionSaveData::IncomeCost},
            SaveField{"WindmillCost", &ProgressionSaveData::WindmillCost},
        };
    }
    friend bool operator==(const ProgressionSaveData&, const ProgressionSaveData&) = default;
};
