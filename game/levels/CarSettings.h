// CarSettings: car timings, the lap limit, start-area lengths and the money label format.
// Depends on: engine/content (Asset), engine/physics (LayerMask), GLM.
#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "engine/content/Asset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/LayerMask.h"

namespace game {

class CarSettings final : public engine::Asset {
public:
    // The lap ends where the car's parent's local z plus the car's local z passes it.
    float MoveLimit = 0;
    engine::LayerMask CarLayerMask;
    // Range of the start area's z scale.
    glm::vec2 RandomDistance{0};
    float CarResetLocalZ = 0;
    float CarEnterDuration = 0;
    float CarChargeDuration = 0;
    float CarExitDuration = 0;
    // From the start of charging to the money label.
    float CarMoneyGainDelay = 0;
    // "{0}" is the charge income.
    std::string CarMoneyFormat;

    static void Describe(engine::TypeBuilder<CarSettings>& type);
};

}  // namespace game
