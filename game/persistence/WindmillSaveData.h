// WindmillSaveData: the saved form of one windmill standing on the level.
#pragma once
#include <cstdint>
#include <tuple>

#include "game/persistence/SaveField.h"

namespace game {

struct WindmillSaveData {
    // Id of the windmill point it stands on.
    std::int32_t Id = 0;
    std::int32_t Level = 1;
    // Its last production step, in seconds since 1970-01-01 00:00:00 UTC.
    double LastGenerationTime = 0;

    static constexpr auto Fields() {
        return std::tuple{
            SaveField{"Id", &WindmillSaveData::Id},
            SaveField{"Level", &WindmillSaveData::Level},
            SaveField{"LastGenerationTime", &WindmillSaveData::LastGenerationTime},
        };
    }
    friend bool operator==(const WindmillSaveData&, const WindmillSaveData&) = default;
};

}  // namespace game
