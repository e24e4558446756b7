// ChargerSaveData: the saved form of one charging station.
#pragma once
#include <cstdint>
#include <tuple>

#include "game/persistence/SaveField.h"

namespace game {

struct ChargerSaveData {
    // Also the charger's index in the level's charger list.
    std::int32_t Id = 0;
    bool IsUnlocked = false;
    float ChargedAmount = 0;

    static constexpr auto Fields() {
        return std::tuple{
            SaveField{"Id", &ChargerSaveData::Id},
            SaveField{"IsUnlocked", &ChargerSaveData::IsUnlocked},
            SaveField{"ChargedAmount", &ChargerSaveData::ChargedAmount},
        };
    }
    friend bool operator==(const ChargerSaveData&, const ChargerSaveData&) = default;
};

}  // namespace game
